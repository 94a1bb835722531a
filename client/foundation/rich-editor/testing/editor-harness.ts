import { Editor, Extensions } from '@tiptap/core';
import { ALL_FEATURES, EditorFeatures, editorSchema } from '../editor-schema';

/**
 * jsdom lays nothing out, so ranges have no rectangles; the engine asks for them when it scrolls
 * the selection into view and when it places menus. Empty rectangles stand in.
 */
export function stubLayout(): void {
  const empty = () => new DOMRect(0, 0, 0, 0);
  Range.prototype.getClientRects ??= () => [] as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect ??= empty;
  document.elementFromPoint ??= () => null;
}

/** An editor with the stored vocabulary (and more extensions, if given) on `html`, all selected when `select` says so. */
export function makeEditor(
  html: string,
  options: { features?: EditorFeatures; extensions?: Extensions; select?: 'all' | 'end' } = {},
): Editor {
  stubLayout();
  const element = document.createElement('div');
  document.body.append(element);
  const editor = new Editor({
    element,
    extensions: [...editorSchema(options.features ?? ALL_FEATURES), ...(options.extensions ?? [])],
    content: html,
    injectCSS: false,
    enablePasteRules: ['link'],
  });
  if (options.select === 'all') editor.commands.selectAll();
  if (options.select === 'end') editor.commands.focus('end');
  return editor;
}

/** Types text one character at a time, through the input rules as a keyboard would. */
export function typeText(editor: Editor, text: string): void {
  const { view } = editor;
  for (const character of text) {
    const { from, to } = view.state.selection;
    const insert = () => view.state.tr.insertText(character, from, to);
    const handled = view.someProp('handleTextInput', (handle) => handle(view, from, to, character, insert));
    if (!handled) view.dispatch(insert());
  }
}

/** Pastes clipboard data of these types into the editor, as the browser's paste event hands it over. */
export function paste(editor: Editor, data: Record<string, string>, files: File[] = []): void {
  const clipboardData = {
    types: Object.keys(data),
    getData: (type: string) => data[type] ?? '',
    items: files.map((file) => ({ kind: 'file', type: file.type, getAsFile: () => file })),
    files,
  };
  const event = new Event('paste', { bubbles: true, cancelable: true });
  Object.defineProperty(event, 'clipboardData', { value: clipboardData });
  editor.view.dom.dispatchEvent(event);
}

/** Presses a key in the editor. */
export function press(editor: Editor, key: string): KeyboardEvent {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
  editor.view.dom.dispatchEvent(event);
  return event;
}
