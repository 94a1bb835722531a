import { Injectable, computed, inject, signal } from '@angular/core';
import { ApiService } from '../../../api/api-service';
import { Community } from '../../../api/records/community';
import { ShellState } from '../../../community/shell/shell-state';
import { DEFAULT_INBOX_LABEL, inboxEnabled, inboxSettingsBody } from '../inbox-rules';

/** How long the label field waits after the last change before it saves. */
export const LABEL_SAVE_DELAY_MS = 600;

/**
 * The inbox's two settings on the administrators' page: whether members can reach the inbox,
 * and the name of their link to it. Each change saves the whole form, and the community the
 * service answers with becomes the shell's administered community. A refused switch flips back;
 * a refused label is left as typed.
 */
@Injectable()
export class InboxSettings {
  private readonly api = inject(ApiService);
  private readonly shell = inject(ShellState);

  readonly enabled = signal(true);
  /** The label as typed; empty means members see the default. */
  readonly label = signal('');
  /** The name members see. */
  readonly shownLabel = computed(() => this.label().trim() || DEFAULT_INBOX_LABEL);

  private communityId: string | null = null;
  private labelTyped = false;
  private labelTimer: ReturnType<typeof setTimeout> | undefined;
  /** The community a label waiting to be saved belongs to. */
  private labelFor: Community | null = null;

  /**
   * Takes the settings of the administered community. Once the user has typed a label, a newer
   * copy of the same community (the service's answer to a save) leaves the field as typed,
   * since the user may have typed on meanwhile.
   */
  sync(community: Community | null): void {
    const communityId = community?.id ?? null;
    if (communityId !== this.communityId) {
      // A label still waiting belongs to the community left, with that community's switch.
      this.flushLabel();
      this.communityId = communityId;
      this.labelTyped = false;
    }
    if (!this.labelTyped) this.label.set(community?.supportInboxLabel ?? '');
    this.enabled.set(inboxEnabled(community));
  }

  /** Flips the switch at once and saves it with the label. */
  toggle(): void {
    const community = this.shell.selectedAdminCommunity();
    if (!community) return;
    const wanted = !this.enabled();
    this.enabled.set(wanted);
    this.save(community, wanted, this.label(), () => {
      if (this.communityId === community.id && this.enabled() === wanted) this.enabled.set(!wanted);
    });
  }

  /** The label changed: saved once typing pauses, also when it was emptied. */
  editLabel(label: string): void {
    this.label.set(label);
    this.labelTyped = true;
    this.labelFor = this.shell.selectedAdminCommunity();
    clearTimeout(this.labelTimer);
    this.labelTimer = setTimeout(() => this.flushLabel(), LABEL_SAVE_DELAY_MS);
  }

  /** Saves a label still waiting, so that leaving the page right after typing loses nothing. */
  dispose(): void {
    this.flushLabel();
  }

  private flushLabel(): void {
    clearTimeout(this.labelTimer);
    this.labelTimer = undefined;
    const community = this.labelFor;
    this.labelFor = null;
    if (community) this.save(community, this.enabled(), this.label(), () => undefined);
  }

  private save(community: Community, enabled: boolean, label: string, refused: () => void): void {
    this.api.updateCommunitySettings(community.id, inboxSettingsBody(community, enabled, label)).subscribe({
      next: (answer) => {
        if (!answer.success) return refused();
        const saved = answer.community;
        // The administered community may have changed while the save was under way.
        if (saved && this.shell.selectedAdminCommunity()?.id === saved.id) this.shell.selectedAdminCommunity.set(saved);
      },
      error: () => refused(),
    });
  }
}
