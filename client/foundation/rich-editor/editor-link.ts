import { Link } from '@tiptap/extension-link';
import { linkTarget } from './link-rule';

const allowed = (address: string | null | undefined) => linkTarget(address) !== null;

/**
 * Links as the editor stores them: an allowed address, opened in a new tab without the opener.
 * The same rule judges every way a link comes in: the commands (so the prompt), the autolinker
 * for typed and pasted addresses, the paste of an address onto a selection, and links in pasted
 * or loaded HTML, whose address is stored as the rule writes it ("example.com" gets "https://").
 * A click inside the editor never follows a link: it places the cursor.
 */
export const EditorLink = Link.extend({
  addOptions() {
    const defaults = this.parent!();
    return {
      ...defaults,
      openOnClick: false,
      autolink: true,
      linkOnPaste: true,
      markdownLinks: false,
      defaultProtocol: 'https',
      HTMLAttributes: { target: '_blank', rel: 'noopener noreferrer', class: null },
      isAllowedUri: allowed,
      shouldAutoLink: (address: string) => allowed(address) && defaults.shouldAutoLink(address),
    };
  },

  addAttributes() {
    return {
      href: { default: null, parseHTML: (element: HTMLElement) => linkTarget(element.getAttribute('href')) },
      // Fixed whatever pasted HTML says: a link never gets its opener or chooses its own frame.
      target: { default: '_blank', parseHTML: () => '_blank' },
      rel: { default: 'noopener noreferrer', parseHTML: () => 'noopener noreferrer' },
    };
  },
});
