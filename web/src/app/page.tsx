export { default } from "@/fundacao/paginas/InicioDasMensagens";
