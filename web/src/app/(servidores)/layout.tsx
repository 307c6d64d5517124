// The servers area keeps a layout of its own around its routes.
export default function LayoutDosServidores({ children }: { children: React.ReactNode }) {
  return <div className="area-dos-servidores">{children}</div>;
}
