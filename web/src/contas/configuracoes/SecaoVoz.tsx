"use client";
// Section "Voz e vídeo": the devices, the microphone's sensitivity with its
// test meter, and noise suppression. Every change is stored for this browser
// and, during a call, reaches the running microphone at once.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import {
  escolheSaida, gravarDispositivosDeVoz, lerDispositivosDeVoz, listar_dispositivos, medir_nivel, usarSala,
  type DispositivosDeVoz,
} from "@/e2ee";
import { Selecao } from "@/fundacao/kit";
import { Botao } from "../componentes/Pecas";
import { LinhaDeChave } from "./Pecas";
import {
  microfonesSemNome, NIVEL_MAXIMO_DB, NIVEL_MINIMO_DB, opcoesDeMicrofone, opcoesDeSaida, preenchimentoDoMedidor,
  type OpcaoDeDispositivo,
} from "./regrasDoApp";

const CHAVE_DOS_DISPOSITIVOS = ["dispositivos-de-midia"] as const;
// The kit's list takes no empty value; this one stands for the system's default.
const PADRAO = "padrao";

function useDispositivosDeMidia() {
  return useQuery({ queryKey: CHAVE_DOS_DISPOSITIVOS, queryFn: listar_dispositivos, staleTime: 10_000, retry: false });
}

function EscolhaDeDispositivo({ rotulo, opcoes, atual, aoEscolher }: {
  rotulo: string; opcoes: OpcaoDeDispositivo[]; atual: string | null; aoEscolher: (id: string | null) => void;
}) {
  // A stored device that is gone shows as the default, which is what the browser then uses.
  const valor = atual !== null && opcoes.some((o) => o.id === atual) ? atual : PADRAO;
  return (
    <Selecao rotulo={rotulo} valor={valor} opcoes={opcoes.map((o) => ({ valor: o.id ?? PADRAO, rotulo: o.rotulo }))}
      aoMudar={(v) => aoEscolher(v === PADRAO ? null : v)} />
  );
}

function Medidor({ nivel, limiar }: { nivel: number; limiar: number | null }) {
  return (
    <div className="config-medidor" role="meter" aria-label="Nível do microfone" aria-valuemin={NIVEL_MINIMO_DB}
      aria-valuemax={NIVEL_MAXIMO_DB} aria-valuenow={Math.round(nivel)}>
      <div className="config-medidor__barra" style={{ width: `${preenchimentoDoMedidor(nivel)}%` }} />
      {limiar !== null ? <div className="config-medidor__marca" style={{ left: `${preenchimentoDoMedidor(limiar)}%` }} /> : null}
    </div>
  );
}

export function SecaoVoz() {
  const cliente = useQueryClient();
  const dispositivos = useDispositivosDeMidia();
  const [ajustes, setAjustes] = useState<DispositivosDeVoz>(() => lerDispositivosDeVoz());
  const supressao = usarSala((s) => s.supressao);
  const [testando, setTestando] = useState(false);
  const [nivel, setNivel] = useState(NIVEL_MINIMO_DB);
  const [recusado, setRecusado] = useState(false);
  const parar = useRef<(() => void) | null>(null);
  const recaptura = useRef<ReturnType<typeof setTimeout> | null>(null);
  const [saidaEscolhivel] = useState(escolheSaida);

  useEffect(() => () => {
    parar.current?.();
    if (recaptura.current) clearTimeout(recaptura.current);
  }, []);

  const guardar = (novos: DispositivosDeVoz) => {
    setAjustes(novos);
    gravarDispositivosDeVoz(novos);
  };
  // A call in progress takes the microphone again with the stored choice; none, and nothing happens.
  const recapturar = () => void usarSala.getState().recapturar();

  const pararTeste = () => {
    parar.current?.();
    parar.current = null;
    setTestando(false);
    setNivel(NIVEL_MINIMO_DB);
  };
  const comecarTeste = () => {
    setRecusado(false);
    setTestando(true);
    parar.current = medir_nivel(ajustes.microfone, setNivel,
      () => void cliente.invalidateQueries({ queryKey: CHAVE_DOS_DISPOSITIVOS }),
      () => {
        parar.current = null;
        setTestando(false);
        setRecusado(true);
      });
  };

  const lista = dispositivos.data ?? [];
  const manual = !ajustes.sensibilidade.automatica;
  return (
    <>
      <header className="config-cabecalho">
        <h2>Voz e vídeo</h2>
        <p>Vale para este navegador. Durante uma chamada, a mudança vale na hora.</p>
      </header>
      <section className="config-cartao" aria-labelledby="voz-dispositivos">
        <h3 id="voz-dispositivos">Dispositivos</h3>
        <EscolhaDeDispositivo rotulo="Microfone" opcoes={opcoesDeMicrofone(lista)} atual={ajustes.microfone}
          aoEscolher={(microfone) => {
            guardar({ ...ajustes, microfone });
            if (testando) {
              pararTeste();
            }
            recapturar();
          }} />
        {saidaEscolhivel ? (
          <EscolhaDeDispositivo rotulo="Saída de som" opcoes={opcoesDeSaida(lista)} atual={ajustes.altoFalante}
            aoEscolher={(altoFalante) => {
              guardar({ ...ajustes, altoFalante });
              usarSala.getState().acordarSaida();
            }} />
        ) : (
          <p className="config-nota">Este navegador não deixa escolher a saída de som: ela segue a do sistema.</p>
        )}
        {microfonesSemNome(lista) ? (
          <p className="config-nota">Os nomes aparecem depois que o navegador der acesso ao microfone — use “Testar” abaixo.</p>
        ) : null}
      </section>
      <section className="config-cartao" aria-labelledby="voz-sensibilidade">
        <h3 id="voz-sensibilidade">Sensibilidade do microfone</h3>
        <LinhaDeChave titulo="Detectar automaticamente"
          descricao="O navegador decide quando há voz. Desligue se ruído de fundo (ventilador, teclado, rua) estiver chegando aos outros."
          ligada={ajustes.sensibilidade.automatica}
          aoMudar={(automatica) => {
            guardar({ ...ajustes, sensibilidade: { ...ajustes.sensibilidade, automatica } });
            recapturar();
          }} />
        <Botao variante="secundario" onClick={testando ? pararTeste : comecarTeste}>
          {testando ? "Parar o teste" : "Testar o microfone"}
        </Botao>
        {testando ? <Medidor nivel={nivel} limiar={manual ? ajustes.sensibilidade.limiarDb : null} /> : null}
        {recusado ? <p role="alert" className="contas-alerta">O navegador não deu acesso ao microfone.</p> : null}
        {manual ? (
          <div className="config-limiar">
            <label htmlFor="voz-limiar">{`Abrir o microfone a partir de ${ajustes.sensibilidade.limiarDb} dB`}</label>
            <input id="voz-limiar" type="range" min={NIVEL_MINIMO_DB} max={NIVEL_MAXIMO_DB} step={1}
              value={ajustes.sensibilidade.limiarDb}
              onChange={(e) => {
                guardar({ ...ajustes, sensibilidade: { ...ajustes.sensibilidade, limiarDb: Number(e.target.value) } });
                // The call's gate follows once the slider rests, not on every step of a drag.
                if (recaptura.current) clearTimeout(recaptura.current);
                recaptura.current = setTimeout(recapturar, 250);
              }} />
            <p className="config-nota">Fale normalmente no teste: a barra deve passar da marca quando você fala, e ficar abaixo dela em silêncio.</p>
          </div>
        ) : null}
      </section>
      <section className="config-cartao" aria-labelledby="voz-ruido">
        <h3 id="voz-ruido">Supressão de ruído</h3>
        <LinhaDeChave titulo="Supressão de ruído do Pirela"
          descricao="Tira ruído constante da sua voz antes de ela sair do seu aparelho."
          ligada={supressao !== "desligada"}
          aoMudar={() => void usarSala.getState().alternarSupressao()} />
      </section>
    </>
  );
}
