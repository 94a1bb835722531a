import { ChangeDetectionStrategy, Component, computed, inject, input, linkedSignal, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { StatusPost, StatusPostComment, StatusPostResult } from '../../api/records/status-post';
import { StatusPostService } from '../../api/status-post-service';
import { ImageLightbox } from '../../community/image-lightbox/image-lightbox';
import { PersonAvatar } from '../../community/posts/post-pictures';
import { COMMENT_MAX_LENGTH, profileLink } from '../../community/posts/post-rules';
import { ReactionBadges } from '../../community/reactions/reaction-badges';
import { ReactionPicker } from '../../community/reactions/reaction-picker';
import { ReactionToggle } from '../../community/reactions/reaction-toggle';
import { AuthService } from '../../foundation/session/auth-service';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { profilePostAge } from '../people-dates';

/** Comments shown when the panel opens; each "more" asks for this many beyond those loaded. */
const FIRST_COMMENTS = 2;
const MORE_COMMENTS = 5;
const MAX_IMAGES = 4;

/** Who wrote the posts of a profile: the profile's own person. */
export interface ProfileAuthor {
  readonly displayName?: string | null;
  readonly username?: string | null;
  readonly profileImageUrl?: string | null;
  readonly profileColor?: string | null;
}

/** A status post on a profile, with its reactions and an opening comment panel. */
@Component({
  selector: 'app-profile-status-card',
  imports: [RouterLink, PersonAvatar, ReactionPicker, ReactionBadges, ImageLightbox],
  templateUrl: './profile-status-card.html',
  styleUrls: ['../people-controls.css', './profile-status-card.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ProfileStatusCard {
  private readonly service = inject(StatusPostService);
  protected readonly viewer = inject(AuthService).user;

  readonly post = input.required<StatusPost>();
  readonly author = input.required<ProfileAuthor>();

  protected readonly shown = linkedSignal(() => this.post());
  protected readonly maxLength = COMMENT_MAX_LENGTH;
  protected readonly age = computed(() => profilePostAge(this.shown().createdAt));
  protected readonly images = computed(() =>
    (this.shown().images ?? []).slice(0, MAX_IMAGES).flatMap((url) => imageSrc(url) ?? []),
  );
  protected readonly lightbox = signal<number | null>(null);
  protected readonly panelOpen = signal(false);
  protected readonly comments = signal<readonly StatusPostComment[]>([]);
  protected readonly loadingComments = signal(false);
  protected readonly commentText = signal('');
  protected readonly sending = signal(false);
  protected readonly commentCount = computed(() => this.shown().commentCount ?? 0);
  protected readonly moreComments = computed(() => this.comments().length < this.commentCount());

  private readonly reactions = new ReactionToggle<StatusPost, StatusPostResult>({
    read: () => this.shown(),
    write: (post) => this.shown.set(post),
    send: (post, key) => this.service.toggleReaction(post.id, key),
    // The answer is the whole post as the service now has it.
    adopt: (post, answer) => answer.data ?? post,
  });

  protected link(author: { username?: string | null; userId?: string | null }): string[] {
    return profileLink(author.username, author.userId);
  }

  protected react(key: string): void {
    this.reactions.toggle({ kind: 'react', key });
  }

  protected unreact(): void {
    this.reactions.toggle({ kind: 'unreact' });
  }

  protected togglePanel(): void {
    const open = !this.panelOpen();
    this.panelOpen.set(open);
    if (open && this.comments().length === 0) this.loadComments(FIRST_COMMENTS);
  }

  protected showMore(): void {
    this.loadComments(this.comments().length + MORE_COMMENTS);
  }

  protected send(event: Event): void {
    event.preventDefault();
    const text = this.commentText().trim();
    if (!text || this.sending()) return;
    this.sending.set(true);
    this.service.addComment(this.shown().id, text).subscribe({
      next: (answer) => {
        this.sending.set(false);
        if (!answer.success || !answer.data) return;
        this.comments.update((list) => [answer.data!, ...list]);
        this.shown.update((post) => ({ ...post, commentCount: (post.commentCount ?? 0) + 1 }));
        this.commentText.set('');
      },
      error: () => this.sending.set(false),
    });
  }

  private loadComments(count: number): void {
    if (this.loadingComments()) return;
    this.loadingComments.set(true);
    this.service.getComments(this.shown().id, 1, count).subscribe({
      next: (answer) => {
        this.loadingComments.set(false);
        if (!answer.success) return;
        this.comments.set(answer.comments ?? []);
        if (typeof answer.totalCount === 'number') {
          const total = answer.totalCount;
          this.shown.update((post) => ({ ...post, commentCount: total }));
        }
      },
      error: () => this.loadingComments.set(false),
    });
  }
}
