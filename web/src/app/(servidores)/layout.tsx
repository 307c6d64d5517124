import { RegistroDaDenuncia } from "@/servidores";

// The servers area keeps a layout of its own around its routes; the report
// dialog that their "Denunciar …" items open lives here.
export default function LayoutDosServidores({ children }: { children: React.ReactNode }) {
  return (
    <div className="area-dos-servidores">
      {children}
      <RegistroDaDenuncia />
    </div>
  );
}
