import type { Metadata } from "next";
import { PaginaPrivacidade } from "@/contas";

export const metadata: Metadata = { title: { absolute: "Privacidade · Pirela" } };

export default function Privacidade() {
  return <PaginaPrivacidade />;
}
