import { PaginaConvite } from "@/contas";

export default function Convite() {
  return <PaginaConvite />;
}
