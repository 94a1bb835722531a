import { ChangeDetectionStrategy, Component, computed, inject, input, signal } from '@angular/core';
import { Router, RouterLink } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { errorMessage } from '../../api/records/api-result';
import { PublicProfile } from '../../api/records/public-profile';
import { ConfirmAction, ConfirmDialog } from '../../community/confirm-dialog/confirm-dialog';
import { PersonAvatar } from '../../community/posts/post-pictures';
import { formatMemberCount } from '../../community/presentation/community-look';
import { ReportChoice, ReportDialog } from '../../community/report-dialog/report-dialog';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { DEFAULT_PROFILE_COLOR } from '../../foundation/session/user';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { PICTURE_TYPES } from '../account-rules';
import { openOutside, profileLinks } from '../profile-links';
import { COVER_COLORS, DETAIL_FIELDS, DetailField, OwnProfileEditor } from './own-profile-editor';
import { UserProfileState } from './user-profile-state';

const BLOCK_ACTIONS: readonly ConfirmAction[] = [{ label: 'Block', value: 'block', style: 'danger' }];
const DETAIL_LABELS: Readonly<Record<DetailField, readonly [label: string, placeholder: string]>> = {
  location: ['Location', 'City, Country'],
  website: ['Website', 'https://example.com'],
  twitterHandle: ['X / Twitter', 'handle'],
  gitHubHandle: ['GitHub', 'username'],
  linkedInUrl: ['LinkedIn', 'https://linkedin.com/in/you'],
};

/**
 * The head of a public profile: cover, avatar, name, counts and actions, bio, details and links.
 * The visitor's actions (follow, message, report, block) and the owner's editors live here.
 */
@Component({
  selector: 'app-profile-hero',
  imports: [RouterLink, PersonAvatar, ReportDialog, ConfirmDialog],
  templateUrl: './profile-hero.html',
  styleUrls: ['../people-controls.css', './profile-hero.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ProfileHero {
  protected readonly state = inject(UserProfileState);
  protected readonly editor = inject(OwnProfileEditor);
  private readonly api = inject(ApiService);
  private readonly bridge = inject(DesktopBridgeService);
  private readonly router = inject(Router);

  readonly profile = input.required<PublicProfile>();

  protected readonly pictureTypes = PICTURE_TYPES.join(',');
  protected readonly coverColors = COVER_COLORS;
  protected readonly blockActions = BLOCK_ACTIONS;
  protected readonly detailFields = DETAIL_FIELDS.map((field) => ({
    field,
    label: DETAIL_LABELS[field][0],
    placeholder: DETAIL_LABELS[field][1],
  }));
  protected readonly reporting = signal(false);
  protected readonly reportBusy = signal(false);
  protected readonly reportError = signal<string | null>(null);
  protected readonly notice = signal<string | null>(null);
  protected readonly confirmingBlock = signal(false);

  protected readonly color = computed(() => {
    if (this.editor.colorOpen()) return this.editor.colorDraft();
    return this.profile().profileColor || DEFAULT_PROFILE_COLOR;
  });
  protected readonly cover = computed(() => imageSrc(this.profile().heroImageUrl));
  protected readonly coverBackground = computed(() =>
    this.cover() ? null : `linear-gradient(135deg, ${this.color()}, #1a1a2e)`,
  );
  protected readonly links = computed(() => profileLinks(this.profile()));
  protected readonly website = this.state.website;
  protected readonly joined = this.state.joined;
  protected readonly followers = computed(() => formatMemberCount(this.state.followerCount()));
  protected readonly followingCount = computed(() => formatMemberCount(this.profile().followingCount ?? 0));
  protected readonly communityCount = computed(() => this.profile().communities?.length ?? 0);
  protected readonly blockMessage = computed(
    () =>
      `Are you sure you want to block ${this.profile().displayName || 'this user'}? They will no longer be ` +
      'able to send you messages. You can unblock them from your profile settings.',
  );

  protected openOutside(event: Event, address: string): void {
    openOutside(this.bridge, event, address);
  }

  protected message(): void {
    void this.router.navigate(['/app'], { queryParams: { dmUserId: this.profile().userId } });
  }

  protected blockChosen(): void {
    if (this.state.isBlocked()) this.state.setBlocked(false);
    else this.confirmingBlock.set(true);
  }

  protected confirmBlock(value: string): void {
    this.confirmingBlock.set(false);
    if (value === 'block') this.state.setBlocked(true);
  }

  protected openReport(): void {
    this.reportError.set(null);
    this.reporting.set(true);
  }

  protected report(choice: ReportChoice): void {
    if (this.reportBusy()) return;
    this.reportBusy.set(true);
    this.reportError.set(null);
    const { reason, details } = choice;
    this.api.submitReport({ contentType: 'user', contentId: this.profile().userId, reason, details }).subscribe({
      next: (answer) => {
        this.reportBusy.set(false);
        if (!answer.success) {
          this.reportError.set(answer.message || 'Failed to submit report.');
          return;
        }
        this.reporting.set(false);
        this.notice.set(answer.message || 'Thank you. Our team will review your report.');
      },
      error: (error: unknown) => {
        this.reportBusy.set(false);
        this.reportError.set(errorMessage(error, 'Failed to submit report.'));
      },
    });
  }

  protected colorTyped(value: string): void {
    if (/^#[0-9a-f]{6}$/i.test(value.trim())) this.editor.colorDraft.set(value.trim());
  }
}
