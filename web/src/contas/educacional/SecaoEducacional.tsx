"use client";
// Section "Conta educacional": the record's state, the application with the
// registry card, the documents under review and the institution's mail server.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useId, useRef, useState, type ReactNode } from "react";
import { chavesDeConsulta, explicarFalha, FalhaDaApi } from "@/fundacao/api";
import { Botao, Carregando, FalhaAoCarregar } from "@/fundacao/kit";
import { tamanhoLegivel } from "@/e2ee";
import { Campo, LinhaDeAlerta } from "../componentes/Pecas";
import { useAcesso } from "../configuracoes/consultas";
import * as api from "./api";
import {
  digitos, errosDoContato, errosDoEndereco, errosDoPedido, errosDoSmtp, EXEMPLO_DE_REMETENTE, EXEMPLO_DE_SERVIDOR,
  formatarTelefone, INTERVALO_DO_TESTE_MS, LIMITE_DE_DOCUMENTOS, linhaDoTeste, linhasDoCartao, MAXIMO_DE_CONTATOS,
  MAXIMO_DE_ENDERECOS, montarPedido, novoContato, novoEndereco, pedidoValido, PORTAS_DO_SMTP, situacaoAtiva,
  TAMANHO_MAXIMO_DO_DOCUMENTO, TIPOS_DE_DOCUMENTO, TIPOS_DE_ENDERECO, UFS,
  type CartaoCnpj, type Contato, type Endereco, type ErrosDoSmtp, type FormularioDoSmtp, type Seguranca,
} from "./regras";
import "./educacional.css";

const CHAVE_DO_SMTP = [...chavesDeConsulta.contaEducacional, "smtp"] as const;

const mensagemDaApi = (erro: unknown): string | null => (erro instanceof FalhaDaApi && erro.mensagem ? erro.mensagem : null);
const codigoDaFalha = (erro: unknown): string | null => (erro instanceof FalhaDaApi ? erro.codigo : null);

function useRegistro() {
  const acesso = useAcesso();
  return useQuery({
    queryKey: chavesDeConsulta.contaEducacional,
    queryFn: () => api.verRegistro(acesso),
    enabled: acesso !== "",
    retry: false,
  });
}

function Escolha({ rotulo, valor, aoMudar, opcoes, erro }: {
  rotulo: string; valor: string; aoMudar: (v: string) => void; opcoes: readonly { valor: string | number; rotulo: string }[]; erro?: string;
}) {
  const id = useId();
  return (
    <div className="contas-campo">
      <label htmlFor={id}>{rotulo}</label>
      <select id={id} value={valor} onChange={(e) => aoMudar(e.target.value)} aria-invalid={erro ? true : undefined}
        aria-describedby={erro ? `${id}-erro` : undefined}>
        {opcoes.map((o) => <option key={o.valor} value={o.valor}>{o.rotulo}</option>)}
      </select>
      {erro ? <p id={`${id}-erro`} className="contas-campo__erro">{erro}</p> : null}
    </div>
  );
}

// ---- the registry card

function CartaoDaReceita({ cartao }: { cartao: CartaoCnpj }) {
  const ativa = situacaoAtiva(cartao.situacao);
  return (
    <section className="config-cartao educ-cartao" aria-labelledby="educ-razao">
      <h3 id="educ-razao">{cartao.razao_social}</h3>
      {cartao.nome_fantasia ? <p className="educ-cartao__fantasia">{cartao.nome_fantasia}</p> : null}
      <span className={`config-selo ${ativa ? "config-selo--sim" : "config-selo--nao"}`}>
        {cartao.situacao || "Situação desconhecida"}
      </span>
      {!ativa ? <p role="alert" className="contas-alerta">Só CNPJ ATIVO na Receita pede a conta educacional.</p> : null}
      <dl className="educ-linhas">
        {linhasDoCartao(cartao).map(([rotulo, valor]) => (
          <div key={rotulo} className="educ-linhas__linha">
            <dt>{rotulo}</dt>
            <dd>{valor}</dd>
          </div>
        ))}
      </dl>
      <p className="config-nota">
        {`Dados públicos da Receita Federal (fonte: ${cartao.fonte}). Para corrigir, atualize o cadastro na Receita e consulte de novo.`}
      </p>
    </section>
  );
}

// ---- the application

interface EnderecoNoFormulario {
  dados: Endereco;
  /** Once its postal code filled it, its fields show their checks. */
  conferido: boolean;
  buscando: boolean;
  erroDoCep: string | null;
}

function Contatos({ contatos, mudar, mostrarErros }: {
  contatos: Contato[]; mudar: (c: Contato[]) => void; mostrarErros: boolean;
}) {
  const trocar = (i: number, campo: keyof Contato, valor: string) =>
    mudar(contatos.map((c, j) => (j === i ? { ...c, [campo]: valor } : c)));
  return (
    <section className="educ-grupo" aria-labelledby="educ-contatos">
      <h3 id="educ-contatos">Contatos</h3>
      <p className="config-nota">Com quem a supervisão do Pirela fala sobre a conta. Ao menos um.</p>
      {contatos.map((c, i) => {
        const e = mostrarErros ? errosDoContato(c) : {};
        const n = i + 1;
        return (
          <fieldset key={i} className="educ-conjunto">
            <legend>{`Contato ${n}`}</legend>
            <Campo rotulo="Nome" value={c.nome} erro={e.nome} autoComplete="name" onChange={(ev) => trocar(i, "nome", ev.target.value)} />
            <Campo rotulo="Cargo" value={c.cargo} erro={e.cargo} maxLength={80} onChange={(ev) => trocar(i, "cargo", ev.target.value)} />
            <Campo rotulo="E-mail" type="email" value={c.email} erro={e.email} autoComplete="email"
              onChange={(ev) => trocar(i, "email", ev.target.value)} />
            <Campo rotulo="Telefone" type="tel" inputMode="tel" value={c.telefone} erro={e.telefone}
              onChange={(ev) => trocar(i, "telefone", ev.target.value)} />
            {contatos.length > 1 ? (
              <Botao onClick={() => mudar(contatos.filter((_, j) => j !== i))}>{`Remover contato ${n}`}</Botao>
            ) : null}
          </fieldset>
        );
      })}
      {contatos.length < MAXIMO_DE_CONTATOS ? (
        <Botao onClick={() => mudar([...contatos, novoContato()])}>Adicionar contato</Botao>
      ) : null}
    </section>
  );
}

function Enderecos({ enderecos, mudar, mostrarErros }: {
  enderecos: EnderecoNoFormulario[]; mudar: (f: (atual: EnderecoNoFormulario[]) => EnderecoNoFormulario[]) => void; mostrarErros: boolean;
}) {
  const acesso = useAcesso();
  const trocar = (i: number, mudanca: Partial<EnderecoNoFormulario>, dados: Partial<Endereco> = {}) =>
    mudar((lista) => lista.map((e, j) => (j === i ? { ...e, ...mudanca, dados: { ...e.dados, ...dados } } : e)));
  const buscar = async (i: number, cep: string) => {
    trocar(i, { buscando: true, erroDoCep: null });
    try {
      const r = await api.consultarCep(acesso, cep);
      trocar(i, { buscando: false, conferido: true }, { logradouro: r.logradouro, bairro: r.bairro, municipio: r.municipio, uf: r.uf });
    } catch (erro) {
      trocar(i, { buscando: false, erroDoCep: mensagemDaApi(erro) ?? "Não achei esse CEP. Preencha o endereço à mão." });
    }
  };
  return (
    <section className="educ-grupo" aria-labelledby="educ-enderecos">
      <h3 id="educ-enderecos">Outros endereços</h3>
      <p className="config-nota">A sede já vem do cartão. Acrescente filiais, unidades ou o endereço de correspondência — o CEP completa a rua.</p>
      {enderecos.map((item, i) => {
        const e = item.dados;
        const erros = mostrarErros || item.conferido ? errosDoEndereco(e) : {};
        const cep = digitos(e.cep);
        const n = i + 1;
        const texto = (campo: keyof Endereco) => (ev: { target: { value: string } }) => trocar(i, {}, { [campo]: ev.target.value });
        return (
          <fieldset key={i} className="educ-conjunto">
            <legend>{`Endereço ${n}`}</legend>
            <Escolha rotulo="Tipo" valor={e.tipo} opcoes={TIPOS_DE_ENDERECO} aoMudar={(v) => trocar(i, {}, { tipo: v })} />
            <div className="educ-linha-do-cep">
              <Campo rotulo="CEP" inputMode="numeric" maxLength={9} value={e.cep} erro={erros.cep} onChange={texto("cep")} />
              <Botao indisponivel={cep.length !== 8 ? "Digite os 8 dígitos do CEP." : null} ocupado={item.buscando}
                onClick={() => void buscar(i, cep)}>Buscar CEP</Botao>
            </div>
            {item.erroDoCep ? <LinhaDeAlerta>{item.erroDoCep}</LinhaDeAlerta> : null}
            <Campo rotulo="Logradouro" value={e.logradouro} erro={erros.logradouro} onChange={texto("logradouro")} />
            <Campo rotulo="Número" value={e.numero} erro={erros.numero} maxLength={20} onChange={texto("numero")} />
            <Campo rotulo="Complemento" value={e.complemento} erro={erros.complemento} maxLength={150} onChange={texto("complemento")} />
            <Campo rotulo="Bairro" value={e.bairro} erro={erros.bairro} maxLength={80} onChange={texto("bairro")} />
            <Campo rotulo="Município" value={e.municipio} erro={erros.municipio} onChange={texto("municipio")} />
            <Escolha rotulo="UF" valor={e.uf} erro={erros.uf} aoMudar={(v) => trocar(i, {}, { uf: v })}
              opcoes={[{ valor: "", rotulo: "—" }, ...UFS.map((uf) => ({ valor: uf, rotulo: uf }))]} />
            <Botao onClick={() => mudar((lista) => lista.filter((_, j) => j !== i))}>{`Remover endereço ${n}`}</Botao>
          </fieldset>
        );
      })}
      {enderecos.length < MAXIMO_DE_ENDERECOS ? (
        <Botao onClick={() => mudar((lista) => [...lista, { dados: novoEndereco(), conferido: false, buscando: false, erroDoCep: null }])}>
          Adicionar endereço
        </Botao>
      ) : null}
    </section>
  );
}

function Pedido({ versao }: { versao: string }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const [cnpj, setCnpj] = useState("");
  const [cartao, setCartao] = useState<CartaoCnpj | null>(null);
  const [contatos, setContatos] = useState<Contato[]>([]);
  const [enderecos, setEnderecos] = useState<EnderecoNoFormulario[]>([]);
  const [aceito, setAceito] = useState(false);
  const [mostrarErros, setMostrarErros] = useState(false);
  const consulta = useMutation({
    mutationFn: (d: string) => api.consultarCnpj(acesso, d),
    onSuccess: (c) => {
      setCartao(c);
      setContatos((atuais) => (atuais.length > 0 ? atuais : [novoContato({
        email: c.email, telefone: c.telefones[0] ? formatarTelefone(c.telefones[0]) : "",
      })]));
    },
  });
  const envio = useMutation({
    mutationFn: () => api.pedirConta(acesso, montarPedido(cartao?.cnpj || cnpj, versao, contatos, enderecos.map((e) => e.dados))),
    onSuccess: () => cliente.invalidateQueries({ queryKey: chavesDeConsulta.contaEducacional }),
  });
  const ativa = cartao !== null && situacaoAtiva(cartao.situacao);
  const erros = errosDoPedido(contatos, enderecos.map((e) => e.dados), aceito);
  const falhaDoEnvio = envio.error
    ? codigoDaFalha(envio.error) === "AGE_RESTRICTED"
      ? "Quem pede pela instituição precisa ser adulto com a idade verificada. Faça a verificação em Verificação de idade."
      : mensagemDaApi(envio.error) ?? explicarFalha(envio.error, "enviar o pedido")
    : null;
  const falhaDaConsulta = consulta.error ? mensagemDaApi(consulta.error) ?? explicarFalha(consulta.error, "consultar o CNPJ") : null;
  const digitosDoCnpj = digitos(cnpj);

  return (
    <form className="contas-formulario educ-pedido" noValidate onSubmit={(e) => {
      e.preventDefault();
      if (!ativa || envio.isPending) return;
      setMostrarErros(true);
      if (pedidoValido(erros)) envio.mutate();
    }}>
      <div className="educ-linha-do-cep">
        <Campo rotulo="CNPJ" inputMode="numeric" maxLength={18} placeholder="00.000.000/0000-00" value={cnpj}
          dica="Consultamos a Receita e preenchemos o cadastro." onChange={(e) => setCnpj(e.target.value)} />
        <Botao indisponivel={digitosDoCnpj.length !== 14 ? "Digite os 14 dígitos do CNPJ." : null}
          ocupado={consulta.isPending} onClick={() => consulta.mutate(digitosDoCnpj)}>Consultar</Botao>
      </div>
      {falhaDaConsulta ? <LinhaDeAlerta>{falhaDaConsulta}</LinhaDeAlerta> : null}
      {cartao ? <CartaoDaReceita cartao={cartao} /> : null}
      <Contatos contatos={contatos} mudar={setContatos} mostrarErros={mostrarErros} />
      {mostrarErros && erros.semContato ? <LinhaDeAlerta>{erros.semContato}</LinhaDeAlerta> : null}
      <Enderecos enderecos={enderecos} mudar={setEnderecos} mostrarErros={mostrarErros} />
      <label className="config-consentimento">
        <input type="checkbox" checked={aceito} onChange={(e) => setAceito(e.target.checked)} />
        <span>{`Declaro, em nome da instituição, que ela tem as licenças e autorizações para oferecer ensino a distância, e que responde por quem ensina nas turmas. (Termo ${versao})`}</span>
      </label>
      {mostrarErros && erros.termo ? <LinhaDeAlerta>{erros.termo}</LinhaDeAlerta> : null}
      {falhaDoEnvio ? <LinhaDeAlerta>{falhaDoEnvio}</LinhaDeAlerta> : null}
      <Botao variante="principal" type="submit" indisponivel={!ativa ? "Só CNPJ ATIVO na Receita pede a conta." : null} ocupado={envio.isPending}>
        Pedir a conta educacional
      </Botao>
    </form>
  );
}

// ---- documents under review

function Documentos({ documentos }: { documentos: api.Documento[] }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const escolha = useRef<HTMLInputElement>(null);
  const [erro, setErro] = useState<string | null>(null);
  const envio = useMutation({
    mutationFn: (arquivo: File) => api.enviarDocumento(acesso, arquivo),
    onSuccess: () => cliente.invalidateQueries({ queryKey: chavesDeConsulta.contaEducacional }),
    onError: (e) => setErro(
      e instanceof FalhaDaApi && e.status === 413 ? "O documento pode ter até 5 MB."
        : codigoDaFalha(e) === "INVALID_PAYLOAD" ? "O documento precisa ser PDF, PNG ou JPEG, e o pedido aceita até 5."
          : explicarFalha(e, "enviar o documento"),
    ),
  });
  const escolhido = (arquivo: File | undefined) => {
    if (!arquivo) return;
    setErro(null);
    if (arquivo.size > TAMANHO_MAXIMO_DO_DOCUMENTO) {
      setErro("O documento pode ter até 5 MB.");
      return;
    }
    envio.mutate(arquivo);
  };
  return (
    <section className="config-cartao" aria-labelledby="educ-documentos">
      <h3 id="educ-documentos">Documentos da instituição</h3>
      <p>{`A supervisão só aprova depois de conferir os documentos: contrato social ou estatuto, cartão CNPJ e, se houver, o ato de credenciamento e a procuração de quem pede. PDF, PNG ou JPEG, até 5 MB cada, até ${LIMITE_DE_DOCUMENTOS}. O arquivo fica cifrado e só a supervisão o abre.`}</p>
      <h4>Documentos enviados</h4>
      {documentos.length === 0 ? <p className="config-nota">Nenhum documento enviado ainda.</p> : (
        <ul className="config-lista">
          {documentos.map((d, i) => (
            <li key={d.id || i}>
              <span>{`Documento ${i + 1} · ${TIPOS_DE_DOCUMENTO[d.tipo] ?? d.tipo}`}</span>{" "}
              <span className="config-nota">{tamanhoLegivel(d.tamanho)}</span>
            </li>
          ))}
        </ul>
      )}
      {erro ? <LinhaDeAlerta>{erro}</LinhaDeAlerta> : null}
      {documentos.length >= LIMITE_DE_DOCUMENTOS ? (
        <p className="config-nota">{`O pedido já tem os ${LIMITE_DE_DOCUMENTOS} documentos que aceita.`}</p>
      ) : (
        <>
          <input ref={escolha} type="file" hidden aria-hidden tabIndex={-1} accept={Object.keys(TIPOS_DE_DOCUMENTO).join(",")}
            data-testid="educ-arquivo" onChange={(e) => {
              escolhido(e.target.files?.[0]);
              e.target.value = "";
            }} />
          <Botao ocupado={envio.isPending} onClick={() => escolha.current?.click()}>Enviar documento</Botao>
        </>
      )}
    </section>
  );
}

// ---- the institution's mail server

function FormularioDoEmail({ atual }: { atual: api.ConfiguracaoDoSmtp | null }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const [f, setF] = useState<FormularioDoSmtp>({
    host: atual?.host ?? "", porta: atual?.porta ?? 587, seguranca: atual?.seguranca === "tls" ? "tls" : "starttls",
    usuario: atual?.usuario ?? "", senha: "", remetente: atual?.remetente ?? "",
  });
  const [erros, setErros] = useState<ErrosDoSmtp>({});
  const gravacao = useMutation({
    mutationFn: () => api.salvarSmtp(acesso, f),
    onSuccess: async () => {
      setF((v) => ({ ...v, senha: "" }));
      await cliente.invalidateQueries({ queryKey: CHAVE_DO_SMTP });
    },
  });
  const teste = useMutation({
    mutationFn: () => api.testarSmtp(acesso),
    onSuccess: () => cliente.invalidateQueries({ queryKey: CHAVE_DO_SMTP }),
  });
  const mudar = (campo: keyof FormularioDoSmtp) => (e: { target: { value: string } }) => setF((v) => ({ ...v, [campo]: e.target.value }));
  const falhaDaGravacao = gravacao.error
    ? codigoDaFalha(gravacao.error) === "INVALID_PAYLOAD"
      ? "Confira o servidor e a porta: a porta é 25, 465, 587 ou 2525, e o servidor é um nome (smtp.…), não um endereço IP."
      : explicarFalha(gravacao.error, "salvar o e-mail da instituição")
    : null;
  return (
    <>
      <form className="contas-formulario" noValidate onSubmit={(e) => {
        e.preventDefault();
        if (gravacao.isPending) return;
        const novos = errosDoSmtp(f);
        setErros(novos);
        if (Object.keys(novos).length === 0) gravacao.mutate();
      }}>
        <Campo rotulo="Servidor (SMTP)" placeholder={EXEMPLO_DE_SERVIDOR} value={f.host} erro={erros.host} onChange={mudar("host")} />
        <Escolha rotulo="Porta" valor={String(f.porta)} opcoes={PORTAS_DO_SMTP}
          aoMudar={(v) => setF((x) => ({ ...x, porta: Number(v) }))} />
        <Escolha rotulo="Segurança" valor={f.seguranca} opcoes={[{ valor: "starttls", rotulo: "STARTTLS" }, { valor: "tls", rotulo: "TLS" }]}
          aoMudar={(v) => setF((x) => ({ ...x, seguranca: v as Seguranca }))} />
        <Campo rotulo="Usuário" autoComplete="off" maxLength={320} value={f.usuario} erro={erros.usuario} onChange={mudar("usuario")} />
        <Campo rotulo="Senha" type="password" autoComplete="new-password" maxLength={512} value={f.senha} erro={erros.senha}
          dica={atual?.tem_senha ? "Guardada, cifrada. Deixe em branco para mantê-la." : undefined} onChange={mudar("senha")} />
        <Campo rotulo="Remetente" type="email" placeholder={EXEMPLO_DE_REMETENTE} value={f.remetente} erro={erros.remetente}
          onChange={mudar("remetente")} />
        {falhaDaGravacao ? <LinhaDeAlerta>{falhaDaGravacao}</LinhaDeAlerta> : null}
        <Botao variante="principal" type="submit" ocupado={gravacao.isPending}>Salvar</Botao>
      </form>
      {atual ? (
        <div className="educ-teste">
          <Botao ocupado={teste.isPending || atual.teste === "pedido"} onClick={() => teste.mutate()}>
            Enviar um e-mail de teste
          </Botao>
          <p role="status" className="config-nota">{linhaDoTeste(atual.teste, atual.motivo_do_teste)}</p>
          {teste.error ? <LinhaDeAlerta>{explicarFalha(teste.error, "enviar o teste")}</LinhaDeAlerta> : null}
        </div>
      ) : null}
    </>
  );
}

function EmailDaInstituicao() {
  const acesso = useAcesso();
  const smtp = useQuery({
    queryKey: CHAVE_DO_SMTP,
    queryFn: () => api.verSmtp(acesso),
    enabled: acesso !== "",
    retry: false,
    // While a test is on its way the settings are read again until it ends.
    refetchInterval: (q) => (q.state.data?.teste === "pedido" ? INTERVALO_DO_TESTE_MS : false),
  });
  let corpo: ReactNode;
  if (smtp.isPending) corpo = <Carregando oQue="o e-mail da instituição" />;
  else if (smtp.isError) corpo = <FalhaAoCarregar oQue="o e-mail da instituição" aoTentarDeNovo={() => void smtp.refetch()} />;
  // The form starts from what was stored when it first loaded; later reads
  // (the test's progress) leave what is being typed alone.
  else corpo = <FormularioDoEmail key={smtp.data ? "guardado" : "novo"} atual={smtp.data} />;
  return (
    <section className="config-cartao" aria-labelledby="educ-email">
      <h3 id="educ-email">E-mail da instituição</h3>
      <p>Os comunicados das turmas saem por este servidor de e-mail, com o remetente da instituição. Os e-mails do Pirela (confirmação de conta, senha) continuam saindo pelo Pirela.</p>
      {corpo}
    </section>
  );
}

// ---- the section

function PorSituacao({ registro }: { registro: api.Registro }) {
  switch (registro.situacao) {
    case "em_analise":
      return (
        <>
          <p>O pedido de <strong>{registro.razao_social}</strong> está com a supervisão do Pirela. Você recebe a resposta aqui.</p>
          <Documentos documentos={registro.documentos} />
        </>
      );
    case "aprovado":
      return (
        <>
          <p><strong>{registro.razao_social}</strong> tem conta educacional. Os servidores que você criar a partir de agora podem ter turmas.</p>
          <EmailDaInstituicao />
        </>
      );
    case "recusado":
      return (
        <>
          <p role="alert" className="contas-aviso contas-aviso--atencao">
            {`O pedido de ${registro.razao_social} foi recusado: ${registro.motivo ?? ""}. Você pode pedir de novo com os dados certos.`}
          </p>
          <Pedido versao={registro.versao_do_termo} />
        </>
      );
    default:
      return <Pedido versao={registro.versao_do_termo} />;
  }
}

export function SecaoEducacional() {
  const registro = useRegistro();
  return (
    <>
      <header className="config-cabecalho">
        <h2>Conta educacional</h2>
        <p>Para escola ou empresa de cursos e treinamentos — pessoa jurídica. Com a conta aprovada, seus servidores ganham turmas, e na aula ao vivo só quem ensina transmite. Quem dá treinamento como pessoa física usa a conta pessoal, sem pedir.</p>
      </header>
      {registro.isPending ? <Carregando oQue="a conta educacional" />
        : registro.isError ? <FalhaAoCarregar oQue="a conta educacional" aoTentarDeNovo={() => void registro.refetch()} />
          : <PorSituacao registro={registro.data} />}
    </>
  );
}
