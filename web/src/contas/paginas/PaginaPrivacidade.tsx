// "/privacidade": who controls the data, who processes it and how to reach
// the data-protection officer. Static: the company data are build settings.
import Link from "next/link";
import { DADOS_DA_EMPRESA, ENCARREGADO_DE_DADOS } from "../empresa";
import "./paginas.css";

const OPERADORES: readonly { nome: string; para: string; vai: string; onde: string }[] = [
  {
    nome: "Twilio (Verify)",
    para: "Mandar o código por SMS que confirma o telefone vinculado",
    vai: "O número de telefone e o código. Nada da conversa.",
    onde: "Estados Unidos (transferência internacional, LGPD art. 33)",
  },
  {
    nome: "Serpro (Datavalid)",
    para: "Verificar a idade por CPF e selfie, quando você escolhe esse caminho",
    vai: "CPF, data de nascimento e a selfie, só durante a verificação. Guardamos apenas o resultado (a faixa etária e como foi verificada), nunca o CPF nem a foto.",
    onde: "Brasil",
  },
  {
    nome: "Serviço de notificação do seu navegador (Google, Mozilla ou Apple)",
    para: "Entregar a notificação com o Pirela fechado",
    vai: "Um aviso cifrado de ponta a ponta para o seu aparelho. Mensagem direta nunca vai no aviso.",
    onde: "Depende do navegador; pode ser fora do Brasil",
  },
  {
    nome: "Provedor de e-mail da plataforma",
    para: "Confirmação de conta, redefinição de senha e avisos de segurança",
    vai: "O seu e-mail e o texto do aviso.",
    onde: "Informado aqui quando o contrato for fechado",
  },
  {
    nome: "Provedor de IA da moderação",
    para: "Classificar conteúdo denunciado ou de risco, para uma pessoa revisar",
    vai: "O trecho a classificar e a faixa etária, com um identificador opaco. Sem nome, e-mail, IP nem histórico. Mensagem direta não vai.",
    onde: "Informado aqui quando o contrato for fechado",
  },
];

/** A page of the maker's, opened apart and without telling it where the reader came from. */
function Fora({ href, children }: { href: string; children: string }) {
  return <a href={href} target="_blank" rel="noopener noreferrer">{children}</a>;
}

export function PaginaPrivacidade() {
  const empresa = DADOS_DA_EMPRESA;
  const dpo = ENCARREGADO_DE_DADOS;
  return (
    <main className="paginas-texto">
      <Link href="/" className="paginas-texto__volta">‹ Voltar ao Pirela</Link>
      <h1>Privacidade no Pirela</h1>
      <p>
        {`O Pirela é feito pela ${empresa.nome}, que decide como os seus dados são tratados (é a controladora). Esta página diz com quem eles são compartilhados e como falar com a gente. Os documentos completos estão em `}
        <Fora href={empresa.politica}>Política de Privacidade</Fora>{", "}
        <Fora href={empresa.termos}>Termos de Uso</Fora>{" e "}
        <Fora href={empresa.cookies}>Política de Cookies</Fora>.
      </p>

      <section aria-labelledby="privacidade-dpo">
        <h2 id="privacidade-dpo">Encarregado de dados (DPO)</h2>
        <p>Para dúvidas sobre os seus dados ou para exercer um direito, fale com o Encarregado:</p>
        <dl className="paginas-dados">
          <div><dt>E-mail</dt><dd><a href={`mailto:${dpo.email}`}>{dpo.email}</a></dd></div>
          <div><dt>WhatsApp</dt><dd><Fora href={dpo.whatsappLink}>{dpo.whatsapp}</Fora></dd></div>
          <div><dt>Empresa</dt><dd>{`${empresa.nome}, CNPJ ${empresa.cnpj}`}</dd></div>
          <div><dt>Endereço</dt><dd>{empresa.endereco}</dd></div>
        </dl>
      </section>

      <section aria-labelledby="privacidade-direitos">
        <h2 id="privacidade-direitos">Os seus direitos</h2>
        <p>
          {"Pela LGPD você pode pedir acesso, correção, a cópia dos seus dados num arquivo (portabilidade), a exclusão e a revogação de um consentimento. Dentro do Pirela isso fica em "}
          <Link href="/configuracoes?secao=privacidade">Segurança › Privacidade</Link>
          {", e cada pedido é respondido em até 15 dias."}
        </p>
      </section>

      <section aria-labelledby="privacidade-operadores">
        <h2 id="privacidade-operadores">Com quem compartilhamos</h2>
        <p>Algumas tarefas são feitas por empresas contratadas (operadores), que só tratam o dado para aquela finalidade. Não vendemos dados pessoais, e o Pirela não mostra anúncios.</p>
        <ul className="paginas-operadores">
          {OPERADORES.map((o) => (
            <li key={o.nome}>
              <h3>{o.nome}</h3>
              <p>{o.para}</p>
              <p><strong>O que vai:</strong> {o.vai}</p>
              <p><strong>Onde fica:</strong> {o.onde}</p>
            </li>
          ))}
        </ul>
      </section>

      <p><a href="/transparencia">Relatório de transparência</a></p>
    </main>
  );
}
