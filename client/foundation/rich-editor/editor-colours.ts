import { Editor } from '@tiptap/core';

/** A colour offered in a panel or bubble menu; a null value takes the colour away. */
export interface Swatch {
  readonly label: string;
  readonly value: string | null;
}

export const TEXT_COLOURS: readonly Swatch[] = [
  { label: 'Default', value: null },
  { label: 'Gray', value: '#6b7280' },
  { label: 'Red', value: '#ef4444' },
  { label: 'Orange', value: '#F97316' },
  { label: 'Yellow', value: '#eab308' },
  { label: 'Green', value: '#22c55e' },
  { label: 'Blue', value: '#3b82f6' },
  { label: 'Purple', value: '#a855f7' },
  { label: 'Pink', value: '#ec4899' },
];

export const HIGHLIGHT_COLOURS: readonly Swatch[] = [
  { label: 'None', value: null },
  { label: 'Yellow', value: '#fef08a' },
  { label: 'Green', value: '#bbf7d0' },
  { label: 'Blue', value: '#bfdbfe' },
  { label: 'Pink', value: '#fbcfe8' },
  { label: 'Orange', value: '#fed7aa' },
  { label: 'Purple', value: '#e9d5ff' },
];

/** Which of the two colour panels. */
export type ColourKind = 'text' | 'highlight';

export const COLOUR_PANELS: Readonly<
  Record<ColourKind, { readonly title: string; readonly swatches: readonly Swatch[] }>
> = {
  text: { title: 'Text Color', swatches: TEXT_COLOURS },
  highlight: { title: 'Highlight', swatches: HIGHLIGHT_COLOURS },
};

/** Gives the selection a text colour or highlight, or takes it away. */
export function applyColour(editor: Editor, kind: ColourKind, value: string | null): void {
  const chain = editor.chain().focus();
  if (kind === 'text') (value ? chain.setColor(value) : chain.unsetColor()).run();
  else (value ? chain.setHighlight({ color: value }) : chain.unsetHighlight()).run();
}

/** The text colour where the cursor is, if one was set. */
export function currentTextColour(editor: Editor): string | null {
  return (editor.getAttributes('textStyle')['color'] as string | undefined) ?? null;
}
