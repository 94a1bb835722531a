import { ChangeDetectionStrategy, Component, computed, inject, input, output } from '@angular/core';
import { Router } from '@angular/router';
import { FileFolder } from '../../api/records/media';
import { HomePayload } from '../../community/home/home-record';
import { Badge } from '../../foundation/controls/badge/badge';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { countOf } from '../rules/media-format';
import { ICONS } from './icons';
import { homeFolders } from './media-home';

/** The community's file folders; a locked one leads to the plans. */
@Component({
  selector: 'app-files-tab',
  imports: [Badge, EditorIcon],
  template: `
    @if (folders().length) {
      <ul class="rows">
        @for (folder of folders(); track folder.id) {
          <li>
            <button type="button" class="row" [class.locked]="folder.isLocked" (click)="open(folder)">
              <svg class="icon" [appEditorIcon]="folder.isLocked ? icons.lock : icons.folder"></svg>
              <span class="text">
                <span class="name">{{ folder.name }}</span>
                @if (folder.description && !folder.isLocked) {
                  <span class="description">{{ folder.description }}</span>
                }
                @if (folder.isLocked) {
                  <span class="unlock">Subscribe to unlock</span>
                }
                <span class="description">{{ count(folder.fileCount) }}</span>
              </span>
              <app-badge class="pill" [tone]="folder.isFree ? 'neutral' : 'accent'">{{
                folder.isFree ? 'Free' : 'Premium'
              }}</app-badge>
            </button>
          </li>
        }
      </ul>
    } @else {
      <p class="empty">No folders yet.</p>
    }
  `,
  styleUrls: ['../../community/home/home-rows.css', './media-tabs.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class FilesTab {
  private readonly router = inject(Router);

  readonly home = input.required<HomePayload>();
  readonly locked = output<void>();

  protected readonly icons = ICONS;
  protected readonly folders = computed(() => homeFolders(this.home()));
  protected readonly count = (files: number) => countOf(files, 'file');

  protected open(folder: FileFolder): void {
    if (folder.isLocked) this.locked.emit();
    else void this.router.navigate(['/app/community', this.home().id, 'files', folder.id]);
  }
}
