"use client";
import { Select, Switch, Tabs } from "radix-ui";
import { useId, type ReactNode } from "react";
import { Icone } from "./Icone";

export interface OpcaoDaSelecao {
  valor: string;
  rotulo: string;
}

export interface PropsDaSelecao {
  rotulo: ReactNode;
  valor: string;
  aoMudar: (valor: string) => void;
  opcoes: readonly OpcaoDaSelecao[];
  /** Why the choice cannot be changed now. */
  indisponivel?: string | null;
  className?: string;
}

/** A labelled list to choose one value from (a value is never the empty text). */
export function Selecao({ rotulo, valor, aoMudar, opcoes, indisponivel, className }: PropsDaSelecao) {
  const id = useId();
  return (
    <div className={["campo", className ?? ""].filter(Boolean).join(" ")}>
      <label className="campo__rotulo" id={`${id}-rotulo`} htmlFor={id}>{rotulo}</label>
      <Select.Root value={valor} onValueChange={aoMudar} disabled={Boolean(indisponivel)}>
        <Select.Trigger id={id} className="selecao" aria-labelledby={`${id}-rotulo`}
          title={indisponivel ?? undefined}>
          <Select.Value />
          <Select.Icon className="selecao__seta"><Icone nome="chevron" tamanho={16} /></Select.Icon>
        </Select.Trigger>
        <Select.Portal>
          <Select.Content className="selecao__lista" position="popper" sideOffset={4}>
            <Select.Viewport>
              {opcoes.map((o) => (
                <Select.Item key={o.valor} value={o.valor} className="selecao__item">
                  <Select.ItemText>{o.rotulo}</Select.ItemText>
                  <Select.ItemIndicator className="selecao__marca"><Icone nome="check" tamanho={14} /></Select.ItemIndicator>
                </Select.Item>
              ))}
            </Select.Viewport>
          </Select.Content>
        </Select.Portal>
      </Select.Root>
      {indisponivel ? <span className="sr-only">{`Indisponível: ${indisponivel}`}</span> : null}
    </div>
  );
}

export interface Aba {
  valor: string;
  rotulo: ReactNode;
  conteudo: ReactNode;
}

export interface PropsDasAbas {
  /** The tab list's name for assistive technology. */
  rotulo: string;
  abas: readonly Aba[];
  valor?: string;
  aoMudar?: (valor: string) => void;
  className?: string;
}

/** Tabs: arrows move between them, each shows its own panel. */
export function Abas({ rotulo, abas, valor, aoMudar, className }: PropsDasAbas) {
  const controle = valor !== undefined ? { value: valor, onValueChange: aoMudar } : { defaultValue: abas[0]?.valor };
  return (
    <Tabs.Root className={["abas", className ?? ""].filter(Boolean).join(" ")} {...controle}>
      <Tabs.List className="abas__lista" aria-label={rotulo}>
        {abas.map((a) => (
          <Tabs.Trigger key={a.valor} value={a.valor} className="abas__aba">{a.rotulo}</Tabs.Trigger>
        ))}
      </Tabs.List>
      {abas.map((a) => (
        <Tabs.Content key={a.valor} value={a.valor} className="abas__painel">{a.conteudo}</Tabs.Content>
      ))}
    </Tabs.Root>
  );
}

export interface PropsDoInterruptor {
  rotulo: ReactNode;
  marcado: boolean;
  aoMudar: (marcado: boolean) => void;
  /** A grey line under the label. */
  dica?: ReactNode;
  /** Why it cannot be switched now; a disabled control always says why. */
  indisponivel?: string | null;
  className?: string;
}

/** An on/off switch with its label. */
export function Interruptor({ rotulo, marcado, aoMudar, dica, indisponivel, className }: PropsDoInterruptor) {
  const id = useId();
  const descricoes = [dica ? `${id}-dica` : "", indisponivel ? `${id}-motivo` : ""].filter(Boolean).join(" ") || undefined;
  return (
    <div className={["interruptor", className ?? ""].filter(Boolean).join(" ")}>
      <span className="interruptor__textos">
        <label htmlFor={id} className="interruptor__rotulo">{rotulo}</label>
        {dica ? <span id={`${id}-dica`} className="interruptor__dica">{dica}</span> : null}
      </span>
      <Switch.Root id={id} className="interruptor__trilho" checked={marcado} onCheckedChange={aoMudar}
        disabled={Boolean(indisponivel)} title={indisponivel ?? undefined} aria-describedby={descricoes}>
        <Switch.Thumb className="interruptor__botao" />
      </Switch.Root>
      {indisponivel ? <span id={`${id}-motivo`} className="sr-only">{`Indisponível: ${indisponivel}`}</span> : null}
    </div>
  );
}
