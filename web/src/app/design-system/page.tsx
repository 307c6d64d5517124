import { notFound } from "next/navigation";

// This route shows the router's standard not-found screen.
export default function PaginaDesignSystem() {
  notFound();
}
