export * from "./ponte";
export * from "./arquivos";
export * from "./notificacoes";
