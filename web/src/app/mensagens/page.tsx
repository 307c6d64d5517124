import { PaginaDasMensagens } from "@/e2ee";

export default function Mensagens() {
  return <PaginaDasMensagens />;
}
