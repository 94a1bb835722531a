import { NodeViewRenderer } from '@tiptap/core';
import { Image } from '@tiptap/extension-image';
import { IMAGE_ALIGNS, ImageAlign, storedSide } from './image-size';

/** What an image node holds. */
export interface ImageAttributes {
  readonly src: string;
  readonly alt: string | null;
  readonly title: string | null;
  readonly align: ImageAlign | null;
  readonly width: string | null;
  readonly height: string | null;
}

export interface EditorImageOptions {
  /** Draws the image inside the editor (the resize handles); the stored HTML does not depend on it. */
  view: NodeViewRenderer | null;
}

const ALIGN_CLASS = /(?:^|\s)img-align-(left|center|right|full)(?:\s|$)/;

/** An image address the editor keeps: a web address. Inline data never goes into stored text. */
export function isStoredImageAddress(src: string | null | undefined): src is string {
  if (!src || !URL.canParse(src)) return false;
  const { protocol } = new URL(src);
  return protocol === 'https:' || protocol === 'http:';
}

/**
 * Block images as stored: `src`, `alt`, `title`, the alignment class, and each of width and
 * height both as a data attribute (read back by the editor and the renderer's width rules) and
 * as a style (the size shown). A height left to the image is not written at all.
 */
export const EditorImage = Image.extend<EditorImageOptions>({
  addOptions() {
    return { ...this.parent!(), inline: false, allowBase64: false, resize: false, view: null };
  },

  addAttributes() {
    return {
      src: { default: null },
      alt: { default: null },
      title: { default: null },
      align: {
        default: null,
        parseHTML: (element: HTMLElement) => (ALIGN_CLASS.exec(element.className)?.[1] as ImageAlign) ?? null,
        renderHTML: ({ align }: { align: ImageAlign | null }) =>
          align && IMAGE_ALIGNS.includes(align) ? { class: `img-align-${align}` } : {},
      },
      width: sideAttribute('width'),
      height: sideAttribute('height'),
    };
  },

  parseHTML() {
    return [
      { tag: 'img[src]', getAttrs: (element) => (isStoredImageAddress(element.getAttribute('src')) ? null : false) },
    ];
  },

  // The Markdown image rule would take any address as it is typed; images come from uploads.
  addInputRules() {
    return [];
  },

  addNodeView() {
    return this.options.view;
  },
});

function sideAttribute(side: 'width' | 'height') {
  return {
    default: null,
    parseHTML: (element: HTMLElement) => storedSide(element.getAttribute(`data-${side}`) ?? element.style[side]),
    renderHTML: (attributes: Record<string, string | null>) => {
      const value = storedSide(attributes[side]);
      return value ? { [`data-${side}`]: value, style: `${side}: ${value}` } : {};
    },
  };
}
