import { Component, Type } from '@angular/core';
import { ComponentFixture, TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { Router, provideRouter } from '@angular/router';
import { provideApi } from '../http/provide-api';

@Component({ template: '' })
class EmptyPage {}

/** A routed page under test with a fake backend; fields are filled and forms sent as a user would. */
export class PageHarness<T> {
  readonly fixture: ComponentFixture<T>;
  readonly backend: HttpTestingController;
  readonly router: Router;

  private constructor(fixture: ComponentFixture<T>) {
    this.fixture = fixture;
    this.backend = TestBed.inject(HttpTestingController);
    this.router = TestBed.inject(Router);
  }

  /** Opens the page at an address, so that its query is what the page reads. */
  static async open<T>(page: Type<T>, url: string): Promise<PageHarness<T>> {
    TestBed.configureTestingModule({
      providers: [
        provideHttpClient(),
        provideHttpClientTesting(),
        provideApi(),
        provideRouter([{ path: '**', component: EmptyPage }]),
      ],
    });
    await TestBed.inject(Router).navigateByUrl(url);
    const harness = new PageHarness(TestBed.createComponent(page));
    await harness.fixture.whenStable();
    return harness;
  }

  /** The page's root element. */
  get element(): HTMLElement {
    return this.fixture.nativeElement as HTMLElement;
  }

  /** Types into the field with the given name. */
  fill(name: string, value: string): this {
    const field = this.element.querySelector<HTMLInputElement>(`input[name="${name}"]`)!;
    field.value = value;
    field.dispatchEvent(new Event('input'));
    return this;
  }

  /** Ticks or unticks the checkbox with the given name. */
  tick(name: string, checked = true): this {
    const box = this.element.querySelector<HTMLInputElement>(`input[name="${name}"]`)!;
    box.checked = checked;
    box.dispatchEvent(new Event('change'));
    return this;
  }

  /** Sends the page's form. */
  async submit(): Promise<void> {
    this.element.querySelector('form')!.dispatchEvent(new Event('submit', { cancelable: true }));
    await this.fixture.whenStable();
  }

  /** The text of the first element matching the selector, trimmed. */
  text(selector: string): string | undefined {
    return this.element.querySelector(selector)?.textContent?.trim();
  }

  /** Lets answers reach the page and the page update. */
  async settle(): Promise<void> {
    await this.fixture.whenStable();
  }
}
