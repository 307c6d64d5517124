"use client";
export function SecaoDosModelos() {
  return <p className="bz-preparo">Esta seção ainda está em preparo e chega numa próxima versão do painel.</p>;
}
export function SecaoDasCampanhas() {
  return <p className="bz-preparo">Esta seção ainda está em preparo e chega numa próxima versão do painel.</p>;
}
