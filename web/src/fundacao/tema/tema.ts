export type Tema = "escuro" | "claro" | "sistema";

/** The theme the document shows now, read from its attribute. */
export function temaAtual(): Tema {
  const v = document.documentElement.getAttribute("data-theme");
  return v === "light" ? "claro" : v === "dark" ? "escuro" : "sistema";
}

/** Applies and stores a theme, then announces it with "pirela:tema". */
export function definirTema(tema: Tema): void {
  const raiz = document.documentElement;
  if (tema === "claro") raiz.setAttribute("data-theme", "light");
  else if (tema === "escuro") raiz.setAttribute("data-theme", "dark");
  else raiz.removeAttribute("data-theme");
  try {
    localStorage.setItem("pirela.tema", tema);
  } catch {
    // the choice holds for this page only
  }
  window.dispatchEvent(new Event("pirela:tema"));
}

// Runs before hydration so the first paint already has the chosen theme.
export const SCRIPT_DO_TEMA =
  'try{var t=localStorage.getItem("pirela.tema"),r=document.documentElement;' +
  'if(t==="claro")r.setAttribute("data-theme","light");else if(t==="sistema")r.removeAttribute("data-theme")}catch(e){}';
