"use client";
import { Slider } from "radix-ui";
import { useState } from "react";
import { passoDoDeslizante, type ItemDoMenu } from "./itens";

/** A slider item: steps of 5, its value shown as "{valor}%". */
export function DeslizanteDoMenu({ item }: { item: Extract<ItemDoMenu, { tipo: "deslizante" }> }) {
  const [valor, setValor] = useState(item.valor);
  return (
    <div className="menu-deslizante">
      <span className="menu-deslizante__rotulo">{item.rotulo}</span>
      <Slider.Root className="menu-deslizante__trilho" min={item.minimo} max={item.maximo} step={5} value={[valor]}
        onValueChange={([v]) => {
          const passo = passoDoDeslizante(v ?? valor, item.minimo, item.maximo);
          setValor(passo);
          item.aoMudar(passo);
        }}>
        <Slider.Track className="menu-deslizante__faixa"><Slider.Range className="menu-deslizante__cheio" /></Slider.Track>
        <Slider.Thumb className="menu-deslizante__botao" aria-label={item.rotulo} aria-valuetext={`${valor}%`} />
      </Slider.Root>
      <span className="menu-deslizante__valor">{`${valor}%`}</span>
    </div>
  );
}
