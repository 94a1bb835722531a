import { ApplicationRef, ComponentRef, EnvironmentInjector, createComponent } from '@angular/core';
import { Editor, NodeViewRenderer } from '@tiptap/core';
import { Node as DocumentNode } from '@tiptap/pm/model';
import { NodeView } from '@tiptap/pm/view';
import { ImageAttributes } from './image-node';
import { px } from './image-size';
import { ResizableImageView } from './resizable-image-view';

/**
 * Draws each image of the document with `app-resizable-image-view`. The component lives as long
 * as the node's view and is checked with the application; the engine leaves its DOM alone.
 */
class ImageNodeView implements NodeView {
  readonly dom: HTMLElement;
  private readonly view: ComponentRef<ResizableImageView>;

  constructor(
    private node: DocumentNode,
    editor: Editor,
    getPos: () => number | undefined,
    injector: EnvironmentInjector,
    private readonly application: ApplicationRef,
  ) {
    this.view = createComponent(ResizableImageView, { environmentInjector: injector });
    this.view.setInput('image', node.attrs as ImageAttributes);
    this.view.setInput('editable', editor.isEditable);
    this.view.instance.resized.subscribe(({ width, height }) => {
      const pos = getPos();
      if (pos === undefined || editor.isDestroyed) return;
      editor
        .chain()
        .setNodeSelection(pos)
        .updateAttributes('image', { width: px(width), height: px(height) })
        .setNodeSelection(pos)
        .run();
    });
    application.attachView(this.view.hostView);
    this.view.changeDetectorRef.detectChanges();
    this.dom = this.view.location.nativeElement;
  }

  update(node: DocumentNode): boolean {
    if (node.type !== this.node.type) return false;
    this.node = node;
    this.view.setInput('image', node.attrs as ImageAttributes);
    return true;
  }

  selectNode(): void {
    this.view.setInput('selected', true);
  }

  deselectNode(): void {
    this.view.setInput('selected', false);
  }

  // A press on a handle starts a resize, not a drag of the node or a new selection.
  stopEvent(event: Event): boolean {
    return event.target instanceof Element && event.target.closest('.resize-handle') !== null;
  }

  ignoreMutation(): boolean {
    return true;
  }

  destroy(): void {
    this.application.detachView(this.view.hostView);
    this.view.destroy();
  }
}

/** The image node view for an editor made inside this injector. */
export function imageNodeView(injector: EnvironmentInjector): NodeViewRenderer {
  const application = injector.get(ApplicationRef);
  return ({ node, editor, getPos }) => new ImageNodeView(node, editor, getPos, injector, application);
}
