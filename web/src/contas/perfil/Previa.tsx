"use client";
// "Prévia": the card, a conversation and the member list as others see them.
import { Abas, Avatar, urlDaFoto } from "@/fundacao/kit";
import { useNucleo } from "@/nucleo";
import { ConteudoMarcado } from "@/servidores";
import { textoDoDesde, varDaCor, type CorDePerfil } from "./regras";

export interface DadosDaPrevia {
  nome: string;
  username: string;
  conta: string;
  avatar: string | null;
  pronomes: string;
  sobre: string;
  emoji: string;
  status: string;
  mostrarStatus: boolean;
  mostrarDesde: boolean;
  desde: string | null;
  cor: CorDePerfil;
  capa: CorDePerfil | null;
  capaImagem: string | null;
}

function SobreMim({ texto }: { texto: string }) {
  const nos = useNucleo().marcar(texto);
  return nos ? <div className="perfil-cartao__sobre"><ConteudoMarcado nos={nos} /></div> : <p className="perfil-cartao__sobre">{texto}</p>;
}

/** The cover's background: the image, else the cover colour, else the accent. */
export function fundoDaCapa(d: Pick<DadosDaPrevia, "cor" | "capa" | "capaImagem">): React.CSSProperties {
  const imagem = d.capaImagem ? urlDaFoto(d.capaImagem.replace(/^foto:/, "")) : undefined;
  return imagem
    ? { backgroundImage: `url("${imagem}")`, backgroundSize: "cover", backgroundPosition: "center" }
    : { background: varDaCor(d.capa ?? d.cor) };
}

const linhaDoStatus = (d: DadosDaPrevia) =>
  d.mostrarStatus && (d.emoji || d.status.trim()) ? [d.emoji, d.status.trim()].filter(Boolean).join(" ") : null;

export function CartaoDaPrevia({ d, servidor }: { d: DadosDaPrevia; servidor?: string }) {
  const status = linhaDoStatus(d);
  const desde = d.mostrarDesde ? textoDoDesde(d.desde) : null;
  return (
    <article className="perfil-cartao" style={{ borderColor: varDaCor(d.cor) }} aria-label="Cartão do perfil">
      <div className="perfil-cartao__capa" style={fundoDaCapa(d)} />
      <div className="perfil-cartao__avatar" style={{ boxShadow: `0 0 0 3px ${varDaCor(d.cor)}` }}>
        <Avatar nome={d.nome} semente={d.conta} imagem={d.avatar} tamanho={72} />
      </div>
      <div className="perfil-cartao__corpo">
        <h4 className="perfil-cartao__nome">{d.nome}</h4>
        <p className="perfil-cartao__usuario">{`@${d.username}`}{d.pronomes.trim() ? ` · ${d.pronomes.trim()}` : ""}</p>
        {servidor ? <p className="perfil-nota">em <strong>{servidor}</strong></p> : null}
        {status ? <p className="perfil-cartao__status">{status}</p> : null}
        {d.sobre.trim() ? <section><h5>Sobre mim</h5><SobreMim texto={d.sobre} /></section> : null}
        {desde ? <p className="perfil-nota">{desde}</p> : null}
        <p className="perfil-cartao__mensagem">{`Mensagem para @${d.username}`}</p>
      </div>
    </article>
  );
}

function Conversa({ d }: { d: DadosDaPrevia }) {
  return (
    <div className="perfil-previa__conversa">
      {["Bora jogar mais tarde?", "Chego em 10 minutos 🐸"].map((m, i) => (
        <div key={m} className="perfil-previa__mensagem">
          {i === 0 ? <Avatar nome={d.nome} semente={d.conta} imagem={d.avatar} tamanho={40} /> : <span className="perfil-previa__recuo" />}
          <div>
            {i === 0 ? <strong style={{ color: varDaCor(d.cor) }}>{d.nome}</strong> : null}
            <p>{m}</p>
          </div>
        </div>
      ))}
    </div>
  );
}

function Lista({ d }: { d: DadosDaPrevia }) {
  const status = linhaDoStatus(d);
  return (
    <div className="perfil-previa__lista">
      <h5>Membros — 1</h5>
      <div className="perfil-previa__membro">
        <Avatar nome={d.nome} semente={d.conta} imagem={d.avatar} tamanho={32} presenca="online" />
        <div>
          <strong>{d.nome}</strong>
          {status ? <p className="perfil-nota">{status}</p> : null}
        </div>
      </div>
    </div>
  );
}

export function Previa({ d }: { d: DadosDaPrevia }) {
  return (
    <section className="config-cartao perfil-previa" aria-labelledby="perfil-previa">
      <h3 id="perfil-previa">Prévia</h3>
      <Abas rotulo="Prévia" abas={[
        { valor: "cartao", rotulo: "Cartão", conteudo: <CartaoDaPrevia d={d} /> },
        { valor: "conversa", rotulo: "Conversa", conteudo: <Conversa d={d} /> },
        { valor: "lista", rotulo: "Lista", conteudo: <Lista d={d} /> },
      ]} />
    </section>
  );
}
