export { ConsoleBusiness } from "./componentes/Console";
