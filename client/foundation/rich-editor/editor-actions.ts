import { Editor } from '@tiptap/core';
import { EditorFeatures, TextAlignment } from './editor-schema';

/** What the editor's actions ask of the component around the document. */
export interface EditorHost {
  readonly features: EditorFeatures;
  /** An image upload is running. */
  uploading(): boolean;
  /** Opens the link prompt; its answer becomes a link on the selection. */
  askForLink(): void;
  /** Opens the video prompt; its answer becomes an embed at the cursor. */
  askForEmbed(): void;
  /** Opens the file chooser for an image to upload. */
  chooseImage(): void;
}

/** One thing the toolbar, the slash menu or a bubble menu can do. */
export interface EditorAction {
  /** Names the action in tests and in the styles (`data-action`). */
  readonly id: string;
  /** The tooltip and accessible name. */
  readonly label: string;
  /** Text shown on the button when it has no icon. */
  readonly face?: string;
  /** An icon as SVG path data on a 24 × 24 grid. */
  readonly icon?: string;
  /** A colour shown as a dot, for actions that apply it. */
  readonly swatch?: string;
  /** The key that, with the platform's command key, does the same. */
  readonly key?: string;
  /** The optional part of the editor the action belongs to. */
  readonly feature?: keyof EditorFeatures;
  readonly run: (editor: Editor, host: EditorHost) => void;
  /** The format the action applies is where the cursor is. */
  readonly active?: (editor: Editor) => boolean;
  /** The action can be taken now; always when not given. */
  readonly enabled?: (editor: Editor, host: EditorHost) => boolean;
  /** The action is waiting for something (a spinner instead of the icon). */
  readonly busy?: (host: EditorHost) => boolean;
}

const focused = (editor: Editor) => editor.chain().focus();

const mark = (id: string, label: string, face: string, name: string, key?: string): EditorAction => ({
  id,
  label,
  face,
  key,
  run: (editor) => focused(editor).toggleMark(name).run(),
  active: (editor) => editor.isActive(name),
});

const align = (alignment: TextAlignment, label: string, icon: string): EditorAction => ({
  id: `align-${alignment}`,
  label,
  icon,
  run: (editor) => focused(editor).setTextAlign(alignment).run(),
  active: (editor) => editor.isActive({ textAlign: alignment }),
});

const heading = (level: 2 | 3): EditorAction => ({
  id: `heading-${level}`,
  label: `Heading ${level}`,
  face: `H${level}`,
  run: (editor) => focused(editor).toggleHeading({ level }).run(),
  active: (editor) => editor.isActive('heading', { level }),
});

export const UNDO: EditorAction = {
  id: 'undo',
  label: 'Undo',
  icon: 'M9 14 4 9l5-5M4 9h10.5a5.5 5.5 0 0 1 0 11H11',
  key: 'Z',
  run: (editor) => focused(editor).undo().run(),
  enabled: (editor) => editor.can().undo(),
};

export const REDO: EditorAction = {
  id: 'redo',
  label: 'Redo',
  icon: 'm15 14 5-5-5-5M20 9H9.5a5.5 5.5 0 0 0 0 11H13',
  key: 'Y',
  run: (editor) => focused(editor).redo().run(),
  enabled: (editor) => editor.can().redo(),
};

export const BOLD = mark('bold', 'Bold', 'B', 'bold', 'B');
export const ITALIC = mark('italic', 'Italic', 'I', 'italic', 'I');
export const UNDERLINE = mark('underline', 'Underline', 'U', 'underline', 'U');
export const STRIKE = mark('strike', 'Strikethrough', 'S', 'strike');
export const SUPERSCRIPT = mark('superscript', 'Superscript', 'x²', 'superscript');
export const SUBSCRIPT = mark('subscript', 'Subscript', 'x₂', 'subscript');
export const HEADING_2 = heading(2);
export const HEADING_3 = heading(3);

export const PARAGRAPH: EditorAction = {
  id: 'paragraph',
  label: 'Text',
  run: (editor) => focused(editor).setParagraph().run(),
};

export const BULLET_LIST: EditorAction = {
  id: 'bullet-list',
  label: 'Bullet List',
  icon: 'M9 6h12M9 12h12M9 18h12M4 6h.01M4 12h.01M4 18h.01',
  run: (editor) => focused(editor).toggleBulletList().run(),
  active: (editor) => editor.isActive('bulletList'),
};

export const NUMBERED_LIST: EditorAction = {
  id: 'numbered-list',
  label: 'Numbered List',
  icon: 'M10 6h11M10 12h11M10 18h11M4 4h1v5M4 9h2M6 20H4c0-1.5 2-2 2-3.5a1 1 0 0 0-2 0',
  run: (editor) => focused(editor).toggleOrderedList().run(),
  active: (editor) => editor.isActive('orderedList'),
};

export const TASK_LIST: EditorAction = {
  id: 'task-list',
  label: 'Task List',
  icon: 'M3 4h5v5H3zM3 15h5v5H3zM4.5 6.5l1 1 2-2M11 6.5h10M11 17.5h10',
  feature: 'tasks',
  run: (editor) => focused(editor).toggleTaskList().run(),
  active: (editor) => editor.isActive('taskList'),
};

export const QUOTE: EditorAction = {
  id: 'quote',
  label: 'Quote',
  icon: 'M6 17h3l2-4V7H5v6h3zM14 17h3l2-4V7h-6v6h3z',
  run: (editor) => focused(editor).toggleBlockquote().run(),
  active: (editor) => editor.isActive('blockquote'),
};

export const CODE_BLOCK: EditorAction = {
  id: 'code-block',
  label: 'Code Block',
  icon: 'm16 18 6-6-6-6M8 6l-6 6 6 6',
  run: (editor) => focused(editor).toggleCodeBlock().run(),
  active: (editor) => editor.isActive('codeBlock'),
};

export const DIVIDER: EditorAction = {
  id: 'divider',
  label: 'Divider',
  icon: 'M3 12h18',
  run: (editor) => focused(editor).setHorizontalRule().run(),
};

export const TABLE: EditorAction = {
  id: 'table',
  label: 'Insert Table',
  icon: 'M3 3h18v18H3zM3 9h18M3 15h18M9 3v18M15 3v18',
  run: (editor) => focused(editor).insertTable({ rows: 3, cols: 3, withHeaderRow: true }).run(),
};

export const LINK: EditorAction = {
  id: 'link',
  label: 'Link',
  icon: 'M10 13a5 5 0 0 0 7.5.5l3-3a5 5 0 0 0-7-7l-1.7 1.7M14 11a5 5 0 0 0-7.5-.5l-3 3a5 5 0 0 0 7 7l1.7-1.7',
  // In a link the button takes it away; elsewhere it asks for an address.
  run: (editor, host) =>
    editor.isActive('link') ? focused(editor).extendMarkRange('link').unsetLink().run() : host.askForLink(),
  active: (editor) => editor.isActive('link'),
};

export const IMAGE: EditorAction = {
  id: 'image',
  label: 'Insert Image',
  icon: 'M3 3h18v18H3zM8.5 10a1.5 1.5 0 1 0 0-3 1.5 1.5 0 0 0 0 3zM21 15l-5-5L5 21',
  feature: 'images',
  run: (_editor, host) => host.chooseImage(),
  enabled: (_editor, host) => !host.uploading(),
  busy: (host) => host.uploading(),
};

export const EMBED: EditorAction = {
  id: 'embed',
  label: 'Embed YouTube Video',
  icon: 'M2 6h20v12H2zM10 9l5 3-5 3z',
  feature: 'embeds',
  run: (_editor, host) => host.askForEmbed(),
};

/** A group of the toolbar: its actions, or the place of the two colour panels. */
export type ToolbarGroup = readonly EditorAction[] | 'colours';

/** The toolbar's groups in order; the full-screen switch follows them. */
export const TOOLBAR: readonly ToolbarGroup[] = [
  [UNDO, REDO],
  [BOLD, ITALIC, UNDERLINE, STRIKE, SUPERSCRIPT, SUBSCRIPT],
  'colours',
  [HEADING_2, HEADING_3],
  [
    align('left', 'Align Left', 'M3 6h18M3 12h12M3 18h16'),
    align('center', 'Align Center', 'M3 6h18M6 12h12M4 18h16'),
    align('right', 'Align Right', 'M3 6h18M9 12h12M5 18h16'),
    align('justify', 'Justify', 'M3 6h18M3 12h18M3 18h18'),
  ],
  [BULLET_LIST, NUMBERED_LIST, TASK_LIST],
  [QUOTE, CODE_BLOCK, DIVIDER, TABLE],
  [LINK, IMAGE, EMBED],
];

/** The actions the editor's features allow. */
export function available(actions: readonly EditorAction[], features: EditorFeatures): EditorAction[] {
  return actions.filter((action) => !action.feature || features[action.feature]);
}
