import { PaginaVitrine } from "@/vitrine";

export default function Vitrine() {
  return <PaginaVitrine />;
}
