import { ChangeDetectionStrategy, Component, computed, effect, inject, input, signal, untracked } from '@angular/core';
import { Router } from '@angular/router';
import { FileFolder, FolderFile } from '../../api/records/media';
import { shortDate } from '../../community/posts/post-dates';
import { ErrorMessage } from '../../foundation/controls/error-message/error-message';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { ICONS } from '../home-tabs/icons';
import { MediaApi } from '../media-api';
import { MediaError } from '../media-error';
import { MediaLoad } from '../media-load';
import { fileKind, fileKindIcon } from '../rules/file-kind';
import { FOLDER_NOT_FOUND, folderFiles } from '../rules/load-outcome';
import { byteSize, countOf } from '../rules/media-format';
import { homeTabLink } from '../rules/media-links';
import { FileDownloads } from './file-download';

/** One folder's files, with the community's other folders beside them. */
@Component({
  selector: 'app-folder-view',
  imports: [EditorIcon, ErrorMessage, MediaError],
  templateUrl: './folder-view-page.html',
  styleUrls: ['../../community/home/home-rows.css', '../media-page.css', './folder-view-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'folder-view' },
})
export class FolderViewPage {
  private readonly api = inject(MediaApi);
  private readonly router = inject(Router);
  private readonly downloads = inject(FileDownloads);

  /** The community's id, from the route. */
  readonly id = input('');
  /** The folder's id, from the route. */
  readonly folderId = input('');

  protected readonly icons = ICONS;
  protected readonly load = new MediaLoad<readonly FolderFile[]>(inject(Router));
  protected readonly files = computed(() => this.load.item() ?? []);
  protected readonly folders = signal<readonly FileFolder[]>([]);
  protected readonly downloadError = signal('');
  protected readonly name = computed(
    () => this.folders().find((folder) => folder.id === this.folderId())?.name ?? 'Files',
  );
  protected readonly others = computed(() => this.folders().filter((folder) => folder.id !== this.folderId()));
  protected readonly count = (files: number) => countOf(files, 'file');
  protected readonly size = byteSize;
  protected readonly date = shortDate;
  protected readonly icon = (file: FolderFile) => fileKindIcon(fileKind(file.contentType));

  constructor() {
    effect(() => {
      const [community, folder] = [this.id(), this.folderId()];
      untracked(() => this.open(community, folder));
    });
  }

  protected back(): void {
    const link = homeTabLink(this.id(), 'files');
    void this.router.navigate(link.commands, { queryParams: link.queryParams });
  }

  protected backToCommunity(): void {
    void this.router.navigate(['/app/community', this.id()]);
  }

  protected openFolder(folder: FileFolder): void {
    void this.router.navigate(['/app/community', this.id(), 'files', folder.id]);
  }

  protected async download(file: FolderFile): Promise<void> {
    this.downloadError.set((await this.downloads.download(file)) ?? '');
  }

  private open(community: string, folder: string): void {
    this.downloadError.set('');
    const request = community && folder ? this.api.getMemberFolderFiles(community, folder) : null;
    this.load.start(
      community,
      request,
      {
        answer: (answer) => folderFiles.answer({ ...answer, item: answer.success ? (answer.files ?? []) : null }),
        failure: folderFiles.failure,
      },
      FOLDER_NOT_FOUND,
    );
    if (!request) return;
    // The other folders are a convenience: without them the page still shows this one.
    const load = this.load.latest;
    this.api.getMemberFileFolders(community).subscribe({
      next: (answer) => {
        if (this.load.current(load) && answer.success) this.folders.set(answer.folders ?? []);
      },
      error: () => undefined,
    });
  }
}
