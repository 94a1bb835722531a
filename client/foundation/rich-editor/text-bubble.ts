import { ChangeDetectionStrategy, Component, input } from '@angular/core';
import { Editor } from '@tiptap/core';
import { EditorState, TextSelection } from '@tiptap/pm/state';
import { BOLD, EditorAction, ITALIC, LINK, STRIKE, UNDERLINE } from './editor-actions';
import { TEXT_COLOURS, applyColour } from './editor-colours';
import { EditorContext } from './editor-context';
import { EditorTool } from './editor-tool';
import { RovingFocus } from './roving-focus';

// The bubble names its buttons plainly; the toolbar's tooltips carry the shortcuts.
const plain = (action: EditorAction, label = action.label): EditorAction => ({ ...action, label, key: undefined });

/** The text bubble shows for a non-empty range of text (not a selected image or table cells) while the editor is in use. */
export function showTextBubble(props: { editor: Editor; state: EditorState; element: HTMLElement }): boolean {
  const { editor, state, element } = props;
  const { selection } = state;
  if (!editor.isEditable || selection.empty || !(selection instanceof TextSelection)) return false;
  if (!editor.view.hasFocus() && !element.contains(document.activeElement)) return false;
  return state.doc.textBetween(selection.from, selection.to).trim().length > 0;
}

/** The menu over selected text: the main marks, a link and the text colours. */
@Component({
  selector: 'app-text-bubble',
  imports: [EditorTool],
  template: `
    @for (action of actions; track action.id) {
      <button appEditorTool [action]="action" [context]="context()"></button>
    }
    @for (swatch of swatches; track swatch.label) {
      <button
        type="button"
        class="editor-tool"
        data-roving
        [title]="swatch.label + ' text'"
        [attr.aria-label]="swatch.label + ' text'"
        [attr.data-colour]="swatch.value"
        (mousedown)="$event.preventDefault()"
        (click)="colour(swatch.value)"
      >
        <span class="colour-dot" [style.background]="swatch.value"></span>
      </button>
    }
  `,
  styleUrls: ['./tool-button.css', './bubble.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  hostDirectives: [RovingFocus],
  host: { class: 'editor-bubble', role: 'toolbar', 'aria-label': 'Text formatting' },
})
export class TextBubble {
  readonly context = input.required<EditorContext>();

  protected readonly actions = [plain(BOLD), plain(ITALIC), plain(UNDERLINE), plain(STRIKE, 'Strike'), plain(LINK)];
  protected readonly swatches = TEXT_COLOURS.filter((swatch) => swatch.value !== null);

  protected colour(value: string | null): void {
    applyColour(this.context().editor, 'text', value);
  }
}
