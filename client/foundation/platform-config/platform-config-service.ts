import { Injectable, computed, inject, signal } from '@angular/core';
import { firstValueFrom } from 'rxjs';
import { ApiClient } from '../../api/api-client';
import { PlatformConfigResult } from '../../api/records/commerce';
import { skipAuthContext } from '../../api/skip-auth';

/** The platform's share of every payment until the service says otherwise, in percent. */
export const DEFAULT_PLATFORM_FEE_PERCENT = 5;

/** Reads a fee from the answer; anything but a percentage from 0 to 100 is no fee. */
export function parseFeePercent(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 && value <= 100 ? value : null;
}

/**
 * The platform's fee and what creators keep, read once per run. Visitors' pages show them, so the
 * read goes without credentials and a failure leaves the defaults without ending any session.
 */
@Injectable({ providedIn: 'root' })
export class PlatformConfigService {
  private readonly api = inject(ApiClient);
  private readonly fee = signal(DEFAULT_PLATFORM_FEE_PERCENT);
  private loading: Promise<void> | null = null;

  /** The platform's share of a payment, in percent. */
  readonly platformFeePercent = this.fee.asReadonly();
  /** The creator's share of a payment, in percent. */
  readonly creatorKeepPercent = computed(() => 100 - this.fee());

  /** Reads the configuration; only the first call asks the service, later ones share its outcome. */
  load(): Promise<void> {
    this.loading ??= this.read();
    return this.loading;
  }

  private async read(): Promise<void> {
    try {
      const answer = await firstValueFrom(
        this.api.get<PlatformConfigResult>(() => '/config/platform', { context: skipAuthContext() }),
      );
      const fee = parseFeePercent(answer?.platformFeePercent);
      if (fee !== null) this.fee.set(fee);
    } catch {
      // The defaults stand; the fee is shown, never charged, by the client.
    }
  }
}
