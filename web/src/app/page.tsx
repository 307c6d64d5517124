import { PaginaDasMensagens } from "@/e2ee";

export default function Inicio() {
  return <PaginaDasMensagens />;
}
