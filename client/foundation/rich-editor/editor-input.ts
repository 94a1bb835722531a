import { Extension } from '@tiptap/core';
import { Plugin, PluginKey } from '@tiptap/pm/state';
import { firstImage } from './image-upload';
import { pastedMarkdown } from './markdown-paste';

export interface EditorInputOptions {
  /** Pasted and dropped images are uploaded. */
  images: boolean;
  /** Uploads an image and inserts it at the cursor when stored. */
  onImage: (file: File) => void;
}

function clipboardImage(data: DataTransfer): File | null {
  const item = Array.from(data.items ?? []).find((entry) => entry.kind === 'file' && entry.type.startsWith('image/'));
  return item?.getAsFile() ?? firstImage(data.files);
}

/**
 * What the editor does with pasted and dropped data before the engine's own handling: an image
 * file is uploaded (when images are on), and plain text that reads as Markdown goes in as the
 * HTML it stands for. Text that comes with HTML is the source's own formatting and is pasted as
 * such; text pasted into a code block stays text.
 */
export const EditorInput = Extension.create<EditorInputOptions>({
  name: 'editorInput',

  addOptions() {
    return { images: false, onImage: () => undefined };
  },

  addProseMirrorPlugins() {
    const { images, onImage } = this.options;
    const editor = this.editor;
    return [
      new Plugin({
        key: new PluginKey('editorInput'),
        props: {
          handlePaste: (_view, event) => {
            const data = event.clipboardData;
            if (!data) return false;
            const image = images ? clipboardImage(data) : null;
            if (image) {
              onImage(image);
              return true;
            }
            if (data.getData('text/html') || editor.isActive('codeBlock')) return false;
            const html = pastedMarkdown(data.getData('text/plain'));
            return html !== null && editor.commands.insertContent(html);
          },
          handleDrop: (_view, event, _slice, moved) => {
            const image = images && !moved ? firstImage(event.dataTransfer?.files) : null;
            if (!image) return false;
            event.preventDefault();
            onImage(image);
            return true;
          },
        },
      }),
    ];
  },
});
