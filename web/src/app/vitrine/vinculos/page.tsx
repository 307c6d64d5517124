import { PaginaDosVinculos } from "@/vitrine";

export default function VitrineVinculos() {
  return <PaginaDosVinculos />;
}
