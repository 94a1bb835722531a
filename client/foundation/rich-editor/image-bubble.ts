import { ChangeDetectionStrategy, Component, computed, input } from '@angular/core';
import { Editor } from '@tiptap/core';
import { EditorState, NodeSelection } from '@tiptap/pm/state';
import { EditorAction } from './editor-actions';
import { EditorContext } from './editor-context';
import { EditorTool } from './editor-tool';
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

const align = (value: ImageAlign, label: string, icon: string): EditorAction => ({
  id: `image-align-${value}`,
  label,
  icon,
  run: (editor) => updateImage(editor, { align: value }),
  active: (editor) => selectedImage(editor.state)?.align === value,
});

const share = (width: string): EditorAction => ({
  id: `image-width-${parseInt(width, 10)}`,
  label: width,
  face: width,
  run: (editor) => updateImage(editor, { width, height: null }),
  active: (editor) => selectedImage(editor.state)?.width === width,
});

/** The image bubble's buttons before its size fields: the alignments, then widths as shares of the text's. */
export const IMAGE_BUBBLE_ACTIONS: readonly EditorAction[] = [
  align('left', 'Align Left', 'M3 4h8v8H3zM15 6h6M15 10h6M3 16h18M3 20h18'),
  align('center', 'Center', 'M8 4h8v8H8zM3 16h18M3 20h18'),
  align('right', 'Align Right', 'M13 4h8v8h-8zM3 6h6M3 10h6M3 16h18M3 20h18'),
  align('full', 'Full Width', 'M3 4h18v10H3zM3 18h18'),
  share('25%'),
  share('50%'),
  share('75%'),
];

export const DELETE_IMAGE: EditorAction = {
  id: 'delete-image',
  label: 'Delete Image',
  icon: 'M3 6h18M8 6V4h8v2M6 6l1 14h10l1-14',
  run: (editor) => editor.chain().focus().deleteSelection().run(),
};

const SIZE_FIELDS = [
  { side: 'width', letter: 'W', label: 'Width (px)', min: MIN_IMAGE_WIDTH },
  { side: 'height', letter: 'H', label: 'Height (px)', min: MIN_IMAGE_HEIGHT },
] as const;

/** The menu over a selected image: alignment, width in shares or pixels, height, and removal. */
@Component({
  selector: 'app-image-bubble',
  imports: [EditorTool],
  templateUrl: './image-bubble.html',
  styleUrls: ['./tool-button.css', './bubble.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  hostDirectives: [RovingFocus],
  host: { class: 'editor-bubble', role: 'toolbar', 'aria-label': 'Image' },
})
export class ImageBubble {
  readonly context = input.required<EditorContext>();

  protected readonly actions = IMAGE_BUBBLE_ACTIONS;
  protected readonly remove = DELETE_IMAGE;
  protected readonly fields = SIZE_FIELDS;
  protected readonly max = MAX_IMAGE_SIDE;
  protected readonly image = computed(() => this.context().watch((editor) => selectedImage(editor.state)));

  /** The side as its field shows it: pixels, or nothing for a share or the image's own size. */
  protected shown(side: 'width' | 'height'): number | '' {
    return pixels(this.image()?.[side] ?? null) ?? '';
  }

  /** A typed width or height; one out of range is ignored and the field shows the size again. */
  protected enter(side: 'width' | 'height', field: HTMLInputElement): void {
    const image = this.image();
    const size = image && field.value !== '' ? enteredSize(image, side, Number(field.value)) : null;
    if (size) updateImage(this.context().editor, size);
    else field.value = String(this.shown(side));
  }
}
