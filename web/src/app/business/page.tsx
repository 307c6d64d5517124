"use client";
import { ConsoleBusiness } from "@/business";

export default function PaginaBusiness() {
  return <ConsoleBusiness />;
}
