import { PaginaParear } from "@/contas";

export default function Parear() {
  return <PaginaParear />;
}
