/**
 * The editor stores a task item's checkbox in an empty label beside the item's text, so the
 * checkbox has no name of its own and a screen reader would announce only "checkbox, checked".
 * Each one is named after its item's first line of text instead.
 */

/** Longest name given; a long first paragraph is cut at a word. */
const NAME_LENGTH = 120;
/** The name of a checkbox whose item has no text. */
const UNNAMED = 'Task';

/** Names every task checkbox under `root` after its item's text. */
export function nameTaskCheckboxes(root: ParentNode): void {
  for (const box of root.querySelectorAll<HTMLInputElement>('li[data-checked] > label > input[type="checkbox"]')) {
    const body = box.parentElement!.nextElementSibling;
    const line = (body?.firstElementChild ?? body)?.textContent?.replace(/\s+/g, ' ').trim() ?? '';
    box.setAttribute('aria-label', shortened(line) || UNNAMED);
  }
}

function shortened(text: string): string {
  if (text.length <= NAME_LENGTH) return text;
  const cut = text.lastIndexOf(' ', NAME_LENGTH);
  return `${text.slice(0, cut > 0 ? cut : NAME_LENGTH)}…`;
}
