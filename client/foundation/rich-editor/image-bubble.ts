import { ChangeDetectionStrategy, Component, computed, input } from '@angular/core';
import { Editor } from '@tiptap/core';
import { EditorState, NodeSelection } from '@tiptap/pm/state';
import { EditorContext } from './editor-context';
import { ImageAttributes } from './image-node';
import { ImageAlign, MAX_IMAGE_SIDE, MIN_IMAGE_HEIGHT, MIN_IMAGE_WIDTH, enteredSize, pixels } from './image-size';
import { RovingFocus } from './roving-focus';

/** The image a node selection holds, if it is one. */
export function selectedImage(state: EditorState): ImageAttributes | null {
  const { selection } = state;
  return selection instanceof NodeSelection && selection.node.type.name === 'image'
    ? (selection.node.attrs as ImageAttributes)
    : null;
}

/** The image bubble shows while an image is selected in an editable editor. */
export function showImageBubble(props: { editor: Editor; state: EditorState }): boolean {
  return props.editor.isEditable && selectedImage(props.state) !== null;
}

/**
 * Changes the selected image, which stays selected. The focus stays where it is: a size typed
 * into one field and confirmed by moving to the next must not send the user back to the text.
 */
export function updateImage(editor: Editor, attributes: Partial<ImageAttributes>): void {
  const { from } = editor.state.selection;
  editor.chain().updateAttributes('image', attributes).setNodeSelection(from).run();
}

const ALIGNS: readonly { readonly align: ImageAlign; readonly label: string; readonly icon: string }[] = [
  { align: 'left', label: 'Align Left', icon: 'M3 4h8v8H3zM15 6h6M15 10h6M3 16h18M3 20h18' },
  { align: 'center', label: 'Center', icon: 'M8 4h8v8H8zM3 16h18M3 20h18' },
  { align: 'right', label: 'Align Right', icon: 'M13 4h8v8h-8zM3 6h6M3 10h6M3 16h18M3 20h18' },
  { align: 'full', label: 'Full Width', icon: 'M3 4h18v10H3zM3 18h18' },
];
const SHARES = ['25%', '50%', '75%'];

/** The menu over a selected image: alignment, width in shares or pixels, height, and removal. */
@Component({
  selector: 'app-image-bubble',
  templateUrl: './image-bubble.html',
  styleUrls: ['./tool-button.css', './bubble.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  hostDirectives: [RovingFocus],
  host: { class: 'editor-bubble', role: 'toolbar', 'aria-label': 'Image' },
})
export class ImageBubble {
  readonly context = input.required<EditorContext>();

  protected readonly aligns = ALIGNS;
  protected readonly shares = SHARES;
  protected readonly limits = { minWidth: MIN_IMAGE_WIDTH, minHeight: MIN_IMAGE_HEIGHT, max: MAX_IMAGE_SIDE };
  protected readonly image = computed(() => this.context().watch((editor) => selectedImage(editor.state)));
  protected readonly width = computed(() => pixels(this.image()?.width ?? null) ?? '');
  protected readonly height = computed(() => pixels(this.image()?.height ?? null) ?? '');

  protected align(align: ImageAlign): void {
    updateImage(this.context().editor, { align });
  }

  protected share(width: string): void {
    updateImage(this.context().editor, { width, height: null });
  }

  /** A typed width or height; one out of range is ignored and the field shows the size again. */
  protected enter(side: 'width' | 'height', field: HTMLInputElement): void {
    const image = this.image();
    const size = image && field.value !== '' ? enteredSize(image, side, Number(field.value)) : null;
    if (size) updateImage(this.context().editor, size);
    else field.value = String(side === 'width' ? this.width() : this.height());
  }

  protected remove(): void {
    this.context().editor.chain().focus().deleteSelection().run();
  }
}
