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

/** The text bubble's buttons: the main marks, a link, then one per text colour. */
export const TEXT_BUBBLE_ACTIONS: readonly EditorAction[] = [
  plain(BOLD),
  plain(ITALIC),
  plain(UNDERLINE),
  plain(STRIKE, 'Strike'),
  plain(LINK),
  ...TEXT_COLOURS.flatMap(({ label, value }) =>
    value
      ? [
          {
            id: `colour-${label.toLowerCase()}`,
            label: `${label} text`,
            swatch: value,
            run: (editor: Editor) => applyColour(editor, 'text', value),
          },
        ]
      : [],
  ),
];

/** The text bubble shows for a non-empty range of text (not a selected image or table cells) while the editor is in use. */
export function showTextBubble(props: { editor: Editor; state: EditorState; element: HTMLElement }): boolean {
  const { editor, state, element } = props;
  const { selection } = state;
  // The menu re-checks on a timer, which can fire after the editor has gone.
  if (editor.isDestroyed) return false;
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
  `,
  styleUrls: ['./tool-button.css', './bubble.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  hostDirectives: [RovingFocus],
  host: { class: 'editor-bubble', role: 'toolbar', 'aria-label': 'Text formatting' },
})
export class TextBubble {
  readonly context = input.required<EditorContext>();

  protected readonly actions = TEXT_BUBBLE_ACTIONS;
}
