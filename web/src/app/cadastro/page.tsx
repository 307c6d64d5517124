import { Suspense } from "react";
import { PaginaCadastro } from "@/contas";

// The form reads `usuario` and `reserva` from the address, known only in the browser.
export default function Cadastro() {
  return (
    <Suspense fallback={null}>
      <PaginaCadastro />
    </Suspense>
  );
}
