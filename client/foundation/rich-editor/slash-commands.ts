import { Editor } from '@tiptap/core';
import {
  BULLET_LIST,
  CODE_BLOCK,
  DIVIDER,
  EditorAction,
  EditorHost,
  NUMBERED_LIST,
  PARAGRAPH,
  QUOTE,
  TABLE,
  TASK_LIST,
  IMAGE,
  EMBED,
} from './editor-actions';
import { EditorFeatures } from './editor-schema';

/** Most entries the slash menu shows at once. */
export const MAX_SLASH_ENTRIES = 10;

/** An entry of the slash menu. */
export interface SlashCommand {
  readonly title: string;
  readonly description: string;
  readonly action: EditorAction;
}

// A heading from the menu turns the block into one, unlike the toolbar's toggle.
const setHeading = (level: 2 | 3): EditorAction => ({
  id: `heading-${level}`,
  label: `Heading ${level}`,
  run: (editor) => editor.chain().focus().setHeading({ level }).run(),
});

/** Every entry, in menu order. */
export const SLASH_COMMANDS: readonly SlashCommand[] = [
  { title: 'Text', description: 'Plain paragraph', action: PARAGRAPH },
  { title: 'Heading 2', description: 'Large section heading', action: setHeading(2) },
  { title: 'Heading 3', description: 'Medium section heading', action: setHeading(3) },
  { title: 'Bullet List', description: 'Unordered list', action: BULLET_LIST },
  { title: 'Numbered List', description: 'Ordered list', action: NUMBERED_LIST },
  { title: 'Task List', description: 'Interactive checklist', action: TASK_LIST },
  { title: 'Quote', description: 'Blockquote callout', action: QUOTE },
  { title: 'Code Block', description: 'Monospace code', action: CODE_BLOCK },
  { title: 'Divider', description: 'Horizontal rule', action: DIVIDER },
  { title: 'Table', description: 'Insert a table', action: TABLE },
  { title: 'Image', description: 'Upload an image', action: IMAGE },
  { title: 'YouTube', description: 'Embed a YouTube video', action: EMBED },
];

/** The entries for the text typed after "/": those whose title or description holds it, ignoring case. */
export function slashEntries(query: string, features: EditorFeatures): SlashCommand[] {
  const wanted = query.toLowerCase();
  return SLASH_COMMANDS.filter(({ action }) => !action.feature || features[action.feature])
    .filter(({ title, description }) => `${title}\n${description}`.toLowerCase().includes(wanted))
    .slice(0, MAX_SLASH_ENTRIES);
}

/** Runs an entry in place of the "/" and the filter text typed for it. */
export function runSlashCommand(
  editor: Editor,
  host: EditorHost,
  range: { from: number; to: number },
  command: SlashCommand,
): void {
  editor.chain().focus().deleteRange(range).run();
  command.action.run(editor, host);
}
