import { Editor } from '@tiptap/core';
import { PromptRequest } from './address-prompt';
import { linkTarget } from './link-rule';
import { embedAddress } from './video-embed-node';

export const LINK_REFUSED = 'Links can only lead to web addresses (http or https) or e-mail addresses (mailto).';
export const VIDEO_REFUSED = 'Enter the address of a YouTube video.';

/**
 * Makes a link of the address the user entered: on the selection, or, with nothing selected, as
 * the address itself written at the cursor. False when the link rule refuses the address.
 */
export function insertLink(editor: Editor, value: string): boolean {
  const href = linkTarget(value);
  if (href === null) return false;
  const chain = editor.chain().focus();
  if (editor.state.selection.empty) {
    chain.insertContent({ type: 'text', text: value.trim(), marks: [{ type: 'link', attrs: { href } }] }).run();
  } else {
    chain.extendMarkRange('link').setLink({ href }).run();
  }
  return true;
}

/** The link prompt. */
export function linkPrompt(editor: Editor): PromptRequest {
  return {
    label: 'Insert Link',
    placeholder: 'https://example.com',
    confirm: (value) => (insertLink(editor, value) ? null : LINK_REFUSED),
  };
}

/** The video prompt: the embed goes in at the cursor. */
export function videoPrompt(editor: Editor): PromptRequest {
  return {
    label: 'YouTube URL',
    placeholder: 'https://www.youtube.com/watch?v=...',
    confirm: (value) => {
      const src = embedAddress(value);
      if (src === null) return VIDEO_REFUSED;
      editor.chain().focus().setVideoEmbed(src).run();
      return null;
    },
  };
}
