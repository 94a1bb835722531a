import { ChangeDetectionStrategy, Component, computed, inject, input, output } from '@angular/core';
import { Router } from '@angular/router';
import { PhotoAlbum } from '../../api/records/media';
import { HomePayload } from '../../community/home/home-record';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { countOf } from '../rules/media-format';
import { ICONS } from './icons';
import { homeAlbums } from './media-home';

/** The community's photo albums as a grid of covers; a locked one leads to the plans. */
@Component({
  selector: 'app-albums-tab',
  imports: [EditorIcon],
  template: `
    @if (albums().length) {
      <ul class="grid">
        @for (album of albums(); track album.id) {
          <li>
            <button type="button" class="card" (click)="open(album)">
              <span class="cover">
                @if (album.isLocked) {
                  <span class="lock-overlay">
                    <svg [appEditorIcon]="icons.lock"></svg>
                    <span>Upgrade to Unlock</span>
                  </span>
                } @else if (cover(album); as src) {
                  <img [src]="src" alt="" loading="lazy" />
                } @else {
                  <svg class="placeholder-icon" [appEditorIcon]="icons.picture"></svg>
                }
              </span>
              <span class="card-text">
                <span class="name">{{ album.name }}</span>
                <span class="meta">{{ album.isLocked ? 'Premium Content' : count(album.photoCount) }}</span>
              </span>
            </button>
          </li>
        }
      </ul>
    } @else {
      <p class="empty">No albums yet.</p>
    }
  `,
  styleUrl: './media-tabs.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class AlbumsTab {
  private readonly router = inject(Router);

  readonly home = input.required<HomePayload>();
  readonly locked = output<void>();

  protected readonly icons = ICONS;
  protected readonly albums = computed(() => homeAlbums(this.home()));
  protected readonly cover = (album: PhotoAlbum) => imageSrc(album.coverPhotoUrl);
  protected readonly count = (photos: number) => countOf(photos, 'photo');

  protected open(album: PhotoAlbum): void {
    if (album.isLocked) this.locked.emit();
    else void this.router.navigate(['/app/community', this.home().id, 'albums', album.id]);
  }
}
