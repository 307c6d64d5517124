import { Logo } from "../kit/Marca";

// Placeholder body for a page whose content has not landed yet.
export function PaginaProvisoria({ nome }: { nome: string }) {
  return (
    <main className="pagina-provisoria">
      <Logo />
      <h1>{nome}</h1>
      <p>Esta página do Pirela ainda está sendo preparada.</p>
    </main>
  );
}
