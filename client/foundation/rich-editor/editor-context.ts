import { signal } from '@angular/core';
import { Editor } from '@tiptap/core';
import { EditorHost } from './editor-actions';

/**
 * What the editor's bars and menus read: the editor, the component around it, and a revision
 * that moves on every transaction, focus change and upload, so that whatever a template works
 * out from the editor's state through `watch` is worked out again when that state changes.
 */
export class EditorContext {
  private readonly revision = signal(0);
  private readonly bump = () => this.revision.update((value) => value + 1);

  constructor(
    readonly editor: Editor,
    readonly host: EditorHost,
    /** Tooltips show "⌘" rather than "Ctrl+". */
    readonly apple: boolean,
  ) {
    editor.on('transaction', this.bump);
    editor.on('focus', this.bump);
    editor.on('blur', this.bump);
  }

  /** The editor was created read-only: every action is off. */
  get readOnly(): boolean {
    return !this.editor.isEditable;
  }

  /** A value read from the editor, read again whenever the editor changes. */
  watch<T>(read: (editor: Editor) => T): T {
    this.revision();
    return read(this.editor);
  }

  detach(): void {
    this.editor.off('transaction', this.bump);
    this.editor.off('focus', this.bump);
    this.editor.off('blur', this.bump);
  }
}
