import { Component, ViewEncapsulation } from '@angular/core';

/** The area the engine draws the document into, with the document's styles. */
@Component({
  selector: 'div[appEditorDocument]',
  template: '',
  styleUrl: './editor-document.css',
  // The engine makes the document's DOM, which emulated scoping never marks; the rules are
  // scoped by this area's class instead.
  encapsulation: ViewEncapsulation.None,
  host: { class: 'rich-editor-content' },
})
export class EditorDocument {}
