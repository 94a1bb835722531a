import { ChangeDetectionStrategy, Component, computed, effect, inject, signal, untracked } from '@angular/core';
import { ActivatedRoute, Router, RouterLink } from '@angular/router';
import { ApiService } from '../../api/api-service';
import { errorMessage } from '../../api/records/api-result';
import { ConfirmAction, ConfirmDialog } from '../../community/confirm-dialog/confirm-dialog';
import { CommunityMark, PersonAvatar } from '../../community/posts/post-pictures';
import { formatMemberCount } from '../../community/presentation/community-look';
import { ReportChoice, ReportDialog } from '../../community/report-dialog/report-dialog';
import { TopNavbar } from '../../community/top-navbar/top-navbar';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { DEFAULT_PROFILE_COLOR } from '../../foundation/session/user';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { PICTURE_TYPES } from '../account-rules';
import { joinedText } from '../people-dates';
import { isWebAddress } from '../profile-fields';
import { profileLinks, shownWebsite } from '../profile-links';
import { ScrollSentinel } from '../scroll-sentinel';
import { COVER_COLORS, DETAIL_FIELDS, DetailField, OwnProfileEditor } from './own-profile-editor';
import { ProfileMetadata } from './profile-metadata';
import { ProfileStatusCard } from './profile-status-card';
import { UserProfileState } from './user-profile-state';

/** Communities listed before "Show All". */
const COMMUNITIES_SHOWN = 10;
const BLOCK_ACTIONS: readonly ConfirmAction[] = [{ label: 'Block', value: 'block', style: 'danger' }];
const DETAIL_LABELS: Readonly<Record<DetailField, readonly [label: string, placeholder: string]>> = {
  location: ['Location', 'City, Country'],
  website: ['Website', 'https://example.com'],
  twitterHandle: ['X / Twitter', 'handle'],
  gitHubHandle: ['GitHub', 'username'],
  linkedInUrl: ['LinkedIn', 'https://linkedin.com/in/you'],
};

/**
 * A person's public profile under the public top bar: cover, avatar, counts, bio, details and
 * links, status posts and communities. Signed-in visitors follow, message, report or block the
 * person; on one's own profile the cover, colour, avatar, bio and details are edited in place.
 * Outside addresses open only through the host bridge, never in the client's own window.
 */
@Component({
  selector: 'app-user-profile',
  imports: [
    RouterLink,
    TopNavbar,
    PersonAvatar,
    CommunityMark,
    ProfileStatusCard,
    ReportDialog,
    ConfirmDialog,
    ScrollSentinel,
  ],
  providers: [UserProfileState, OwnProfileEditor, ProfileMetadata],
  templateUrl: './user-profile-page.html',
  styleUrls: ['../people-controls.css', './user-profile-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'user-profile' },
})
export class UserProfilePage {
  protected readonly state = inject(UserProfileState);
  protected readonly editor = inject(OwnProfileEditor);
  private readonly api = inject(ApiService);
  private readonly bridge = inject(DesktopBridgeService);
  private readonly router = inject(Router);

  protected readonly pictureTypes = PICTURE_TYPES.join(',');
  protected readonly coverColors = COVER_COLORS;
  protected readonly detailFields = DETAIL_FIELDS.map((field) => ({
    field,
    label: DETAIL_LABELS[field][0],
    placeholder: DETAIL_LABELS[field][1],
  }));
  protected readonly showAllCommunities = signal(false);
  protected readonly reporting = signal(false);
  protected readonly reportBusy = signal(false);
  protected readonly reportError = signal<string | null>(null);
  protected readonly notice = signal<string | null>(null);
  protected readonly confirmingBlock = signal(false);
  protected readonly blockActions = BLOCK_ACTIONS;
  protected readonly communitiesShown = COMMUNITIES_SHOWN;

  protected readonly color = computed(() => {
    if (this.editor.colorOpen()) return this.editor.colorDraft();
    return this.state.profile()?.profileColor || DEFAULT_PROFILE_COLOR;
  });
  protected readonly cover = computed(() => imageSrc(this.state.profile()?.heroImageUrl));
  protected readonly coverBackground = computed(() =>
    this.cover() ? null : `linear-gradient(135deg, ${this.color()}, #1a1a2e)`,
  );
  protected readonly links = computed(() => profileLinks(this.state.profile() ?? {}));
  protected readonly website = computed(() => {
    const address = this.state.profile()?.website?.trim();
    return address && isWebAddress(address) ? { address, shown: shownWebsite(address) } : null;
  });
  protected readonly joined = computed(() => joinedText(this.state.profile()?.joinedAt));
  protected readonly followers = computed(() => formatMemberCount(this.state.followerCount()));
  protected readonly followingCount = computed(() => formatMemberCount(this.state.profile()?.followingCount ?? 0));
  protected readonly communities = computed(() => this.state.profile()?.communities ?? []);
  protected readonly shownCommunities = computed(() =>
    this.showAllCommunities() ? this.communities() : this.communities().slice(0, COMMUNITIES_SHOWN),
  );
  protected readonly hasAbout = computed(() => {
    const profile = this.state.profile();
    return this.state.own() || !!(profile?.bio || profile?.location || this.website() || this.joined());
  });
  protected readonly blockMessage = computed(
    () =>
      `Are you sure you want to block ${this.state.profile()?.displayName || 'this user'}? They will no longer be ` +
      'able to send you messages. You can unblock them from your profile settings.',
  );

  constructor() {
    // The address is read once per visit.
    const params = inject(ActivatedRoute).snapshot.paramMap;
    this.state.load({ username: params.get('username'), userId: params.get('userId') });
    const metadata = inject(ProfileMetadata);
    effect(() => {
      const profile = this.state.profile();
      if (profile) untracked(() => metadata.show(profile, this.router.url));
    });
  }

  /** Outside addresses go to the system browser through the host bridge. */
  protected openOutside(event: Event, address: string): void {
    event.preventDefault();
    event.stopPropagation();
    if (isWebAddress(address)) this.bridge.openUrl(address);
  }

  protected message(): void {
    const profile = this.state.profile();
    if (profile) void this.router.navigate(['/app'], { queryParams: { dmUserId: profile.userId } });
  }

  protected blockChosen(): void {
    if (this.state.isBlocked()) this.state.setBlocked(false);
    else this.confirmingBlock.set(true);
  }

  protected confirmBlock(value: string): void {
    this.confirmingBlock.set(false);
    if (value === 'block') this.state.setBlocked(true);
  }

  protected report(choice: ReportChoice): void {
    const profile = this.state.profile();
    if (!profile || this.reportBusy()) return;
    this.reportBusy.set(true);
    this.reportError.set(null);
    this.api
      .submitReport({ contentType: 'user', contentId: profile.userId, reason: choice.reason, details: choice.details })
      .subscribe({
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
