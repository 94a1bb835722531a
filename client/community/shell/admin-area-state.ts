import { Injectable, inject, signal } from '@angular/core';
import { ApiService } from '../../api/api-service';
import { Community } from '../../api/records/community';
import { StorageService } from '../../foundation/storage/storage-service';
import { ChatService } from '../../realtime/chat-service/chat-service';
import { HubSession } from './hub-session';

/** Local-storage key of the community being administered. */
export const SELECTED_ADMIN_COMMUNITY_KEY = 'selectedAdminCommunityId';
/** Local-storage key of the administration sections' expansion. */
export const ADMIN_SECTION_STATES_KEY = 'admin_section_states';

/**
 * The administration area's part of the shell: which community is administered (remembered
 * across runs), its inbox badge with the hub group that keeps it live, and which navigation
 * sections are expanded.
 */
@Injectable()
export class AdminAreaState {
  private readonly api = inject(ApiService);
  private readonly chat = inject(ChatService);
  private readonly hub = inject(HubSession);
  private readonly storage = inject(StorageService);
  private joinedGroup: string | null = null;

  /** The community being administered, or none. */
  readonly selected = signal<Community | null>(null);
  /** Inbox threads its administrators have not read. */
  readonly inboxUnreadCount = signal(0);
  /** Section title → expanded; a missing title is expanded. */
  readonly sectionStates = signal<Readonly<Record<string, boolean>>>({});

  /**
   * Picks the administered community among those the user administers: the newest when asked
   * (a community was just created), else the current one while it is still administered, else
   * the remembered one, else the first.
   */
  choose(administered: readonly Community[], selectNewest: boolean): void {
    if (administered.length === 0) {
      this.select(null);
      return;
    }
    const current = this.selected();
    if (selectNewest) {
      this.select(administered[administered.length - 1]);
    } else if (!current || !administered.some((c) => c.id === current.id)) {
      const stored = this.storage.get(SELECTED_ADMIN_COMMUNITY_KEY);
      this.select(administered.find((c) => c.id === stored) ?? administered[0]);
    } else {
      // The same community, with the service's newest copy of it.
      this.selected.set(administered.find((c) => c.id === current.id) ?? current);
    }
  }

  /** Makes a community the administered one: remembered, its inbox group joined, its badge read. */
  select(community: Community | null): void {
    const previous = this.joinedGroup;
    this.selected.set(community);
    if (!community) {
      this.storage.remove(SELECTED_ADMIN_COMMUNITY_KEY);
      if (previous) void this.chat.leaveInboxAdmin(previous);
      this.joinedGroup = null;
      this.inboxUnreadCount.set(0);
      return;
    }
    this.storage.set(SELECTED_ADMIN_COMMUNITY_KEY, community.id);
    if (previous === community.id) return;
    if (previous) void this.chat.leaveInboxAdmin(previous);
    this.joinedGroup = community.id;
    this.hub.afterReady(() => this.chat.joinInboxAdmin(community.id), 'Join inbox admin group failed:');
    this.inboxUnreadCount.set(0);
    this.api.getInboxUnreadCount(community.id).subscribe({
      next: (answer) => {
        if (answer.success && this.joinedGroup === community.id) this.inboxUnreadCount.set(answer.unreadCount ?? 0);
      },
      error: () => undefined,
    });
  }

  /** Whether an administration section is expanded; all are by default. */
  isSectionExpanded(title: string): boolean {
    return this.sectionStates()[title] !== false;
  }

  /** Expands or collapses an administration section and remembers it. */
  toggleSection(title: string): void {
    const next = { ...this.sectionStates(), [title]: !this.isSectionExpanded(title) };
    this.sectionStates.set(next);
    this.storage.set(ADMIN_SECTION_STATES_KEY, JSON.stringify(next));
  }

  /** Reads the stored expansion of the administration sections; anything unreadable is ignored. */
  restoreSectionStates(): void {
    try {
      const value: unknown = JSON.parse(this.storage.get(ADMIN_SECTION_STATES_KEY) ?? '{}');
      if (value && typeof value === 'object' && !Array.isArray(value)) {
        const states = Object.entries(value).filter(([, expanded]) => typeof expanded === 'boolean');
        this.sectionStates.set(Object.fromEntries(states) as Record<string, boolean>);
      }
    } catch {
      // A damaged value only loses the remembered expansion.
    }
  }

  /** Leaves the inbox group joined for the badge. */
  teardown(): void {
    if (this.joinedGroup) void this.chat.leaveInboxAdmin(this.joinedGroup);
    this.joinedGroup = null;
  }
}
