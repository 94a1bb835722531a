import { ChangeDetectionStrategy, Component, computed, effect, inject, input, signal, untracked } from '@angular/core';
import { Router } from '@angular/router';
import { AlbumPhoto, AlbumViewResult } from '../../api/records/media';
import { ImageLightbox } from '../../community/image-lightbox/image-lightbox';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { ICONS } from '../home-tabs/icons';
import { MediaApi } from '../media-api';
import { MediaError } from '../media-error';
import { MediaLoad } from '../media-load';
import { albumView } from '../rules/load-outcome';
import { homeTabLink } from '../rules/media-links';

type AlbumView = NonNullable<AlbumViewResult['album']>;

/** One photo album as a grid, each photo opening the album's lightbox. */
@Component({
  selector: 'app-album-gallery',
  imports: [EditorIcon, ImageLightbox, MediaError],
  templateUrl: './album-gallery-page.html',
  styleUrls: ['../media-page.css', './album-gallery-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'album-gallery' },
})
export class AlbumGalleryPage {
  private readonly api = inject(MediaApi);
  private readonly router = inject(Router);

  /** The community's id, from the route. */
  readonly id = input('');
  /** The album's id, from the route. */
  readonly albumId = input('');

  protected readonly icons = ICONS;
  protected readonly album = new MediaLoad<AlbumView>(inject(Router));
  /** The lightbox's first photo while it is open. */
  protected readonly opened = signal<number | null>(null);
  /** Photos whose address is one of the service's stored images; others cannot be drawn. */
  protected readonly photos = computed<readonly { readonly photo: AlbumPhoto; readonly src: string }[]>(() =>
    (this.album.item()?.photos ?? []).flatMap((photo) => {
      const src = imageSrc(photo.fileUrl);
      return src ? [{ photo, src }] : [];
    }),
  );

  constructor() {
    effect(() => {
      const [community, album] = [this.id(), this.albumId()];
      untracked(() => this.open(community, album));
    });
  }

  protected back(): void {
    const link = homeTabLink(this.id(), 'albums');
    void this.router.navigate(link.commands, { queryParams: link.queryParams });
  }

  protected readonly sources = computed(() => this.photos().map((shown) => shown.src));
  protected readonly captions = computed(() => this.photos().map(({ photo }) => photo));

  private open(community: string, album: string): void {
    this.opened.set(null);
    this.album.start(community, this.api.getAlbumView(community, album), {
      answer: (answer) => albumView.answer({ ...answer, item: answer.album }),
      failure: albumView.failure,
    });
  }
}
