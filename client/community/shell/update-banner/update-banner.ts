import { ChangeDetectionStrategy, Component, computed, inject, signal } from '@angular/core';
import { UpdateAnnouncement } from '../../../foundation/updates/update-announcement';

/** Announces a waiting host update and installs it on request; dismissing it lasts as long as the shell. */
@Component({
  selector: 'app-update-banner',
  templateUrl: './update-banner.html',
  styleUrls: ['./banner.css', './update-banner.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class UpdateBanner {
  private readonly updates = inject(UpdateAnnouncement);
  private readonly dismissed = signal(false);

  protected readonly installing = signal(false);
  protected readonly version = computed(() => (this.dismissed() ? null : this.updates.pendingVersion()));

  protected async install(): Promise<void> {
    this.installing.set(true);
    const installed = await this.updates.install();
    this.installing.set(false);
    // A successful install restarts the program; coming back means it failed, and the offer goes.
    if (!installed) this.dismissed.set(true);
  }

  protected dismiss(): void {
    this.dismissed.set(true);
  }
}
