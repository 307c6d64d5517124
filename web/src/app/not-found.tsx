import type { Metadata } from "next";
import NaoEncontrada from "next/dist/client/components/builtin/not-found";

// The router's own not-found page, with its title winning over the layout's.
export const metadata: Metadata = { title: { absolute: "404: This page could not be found." } };

export default NaoEncontrada;
