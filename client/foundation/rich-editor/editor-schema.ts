import { Extensions, NodeViewRenderer } from '@tiptap/core';
import { CodeBlock } from '@tiptap/extension-code-block';
import { Heading } from '@tiptap/extension-heading';
import { Highlight } from '@tiptap/extension-highlight';
import { TaskItem, TaskList } from '@tiptap/extension-list';
import { Subscript } from '@tiptap/extension-subscript';
import { Superscript } from '@tiptap/extension-superscript';
import { Table, TableCell, TableHeader, TableRow } from '@tiptap/extension-table';
import { TextAlign } from '@tiptap/extension-text-align';
import { Color, TextStyle } from '@tiptap/extension-text-style';
import { StarterKit } from '@tiptap/starter-kit';
import { EditorLink } from './editor-link';
import { EditorImage } from './image-node';
import { VideoEmbed } from './video-embed-node';

/** The optional parts of the editor, fixed when it is created. */
export interface EditorFeatures {
  readonly images: boolean;
  readonly tasks: boolean;
  readonly embeds: boolean;
}

export const ALL_FEATURES: EditorFeatures = { images: true, tasks: true, embeds: true };

export const TEXT_ALIGNMENTS = ['left', 'center', 'right', 'justify'] as const;
export type TextAlignment = (typeof TEXT_ALIGNMENTS)[number];

/**
 * Headings are stored at levels 2 and 3 only. Other levels still come in (Markdown paste writes
 * all six, and so may pasted HTML); they are kept as headings at the nearest of the two.
 */
const EditorHeading = Heading.extend({
  parseHTML() {
    return [1, 2, 3, 4, 5, 6].map((level) => ({ tag: `h${level}`, attrs: { level: level <= 2 ? 2 : 3 } }));
  },
}).configure({ levels: [2, 3] });

// Code blocks carry no language: nothing shows one, and the stored form has no class for it.
const EditorCodeBlock = CodeBlock.extend({
  addAttributes: () => ({}),
});

/**
 * Everything the editor's documents may hold, and so everything it stores. Task lists and video
 * embeds are part of the schema only when enabled; images always are, so that a document that
 * has them keeps them in an editor whose image tools are off.
 */
export function editorSchema(features: EditorFeatures, imageView: NodeViewRenderer | null = null): Extensions {
  return [
    // No empty paragraph is kept after a closing heading, list or table: it would be stored with
    // every document. The gap cursor reaches the place after a last table or image instead.
    StarterKit.configure({ heading: false, codeBlock: false, link: false, trailingNode: false }),
    EditorHeading,
    EditorCodeBlock,
    EditorLink,
    TextStyle,
    Color,
    Highlight.configure({ multicolor: true }),
    Superscript,
    Subscript,
    TextAlign.configure({ types: ['heading', 'paragraph'], alignments: [...TEXT_ALIGNMENTS] }),
    Table.configure({ resizable: true }),
    TableRow,
    TableHeader,
    TableCell,
    EditorImage.configure({ view: imageView }),
    ...(features.tasks ? [TaskList, TaskItem.configure({ nested: true })] : []),
    ...(features.embeds ? [VideoEmbed] : []),
  ];
}
